// The Base normal forms' constructor repository and its tables, compiled once.
#include "kr/dl/cnf_grammar/repository.hpp"

TALVO_KR_DL_CONSTRUCTOR_TABLES(, ::talvo::kr::dl::cnf_grammar::FamilyTag<::talvo::kr::BaseFamilyTag>, 66)
