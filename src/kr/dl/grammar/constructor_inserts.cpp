// The interning of the Base feature grammars' constructor repository's records,
// one function per record type, compiled once.
#include "kr/dl/grammar/repository.hpp"

TALVO_KR_DL_CONSTRUCTOR_INSERTS(::talvo::kr::dl::grammar::FamilyTag<::talvo::kr::BaseFamilyTag>, 66)
