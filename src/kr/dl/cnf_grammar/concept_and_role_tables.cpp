// The first 40 tables of the Base normal forms' constructor repository, compiled once;
// constructor_tables.cpp has the others.
#include "kr/dl/cnf_grammar/repository.hpp"

TALVO_KR_DL_CONSTRUCTOR_TABLE_RANGE(::talvo::kr::dl::cnf_grammar::FamilyTag<::talvo::kr::BaseFamilyTag>, 0, 40)
