// The interning of the Uns constructor repository's records, one function per
// record type, compiled once.
#include "kr/dl/constructor_repository.hpp"

TALVO_KR_DL_CONSTRUCTOR_INSERTS(::talvo::kr::UnsFamilyTag, 76)
