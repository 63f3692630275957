// The Base feature grammars' constructor repository and its tables from position 40 on
// (concept_and_role_tables.cpp has those before), compiled once.
#include "kr/dl/grammar/repository.hpp"

TALVO_KR_DL_CONSTRUCTOR_TABLE_RANGE(::talvo::kr::dl::grammar::FamilyTag<::talvo::kr::BaseFamilyTag>, 40, 66)
template class ::talvo::kr::dl::BasicConstructorRepository<::talvo::kr::dl::grammar::FamilyTag<::talvo::kr::BaseFamilyTag>>;
