// The Base feature grammars' constructor repository and its tables, compiled once.
#include "kr/dl/grammar/repository.hpp"

TALVO_KR_DL_CONSTRUCTOR_TABLES(, ::talvo::kr::dl::grammar::FamilyTag<::talvo::kr::BaseFamilyTag>, 66)
