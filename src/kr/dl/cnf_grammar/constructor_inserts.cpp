// The interning of the Base normal forms' constructor repository's records, one
// function per record type, compiled once.
#include "kr/dl/cnf_grammar/repository.hpp"

TALVO_KR_DL_CONSTRUCTOR_INSERTS(::talvo::kr::dl::cnf_grammar::FamilyTag<::talvo::kr::BaseFamilyTag>, 66)
