// The Uns constructor repository and its tables from position 40 on
// (concept_and_role_tables.cpp has those before), compiled once.
#include "kr/dl/constructor_repository.hpp"

TALVO_KR_DL_CONSTRUCTOR_TABLE_RANGE(::talvo::kr::UnsFamilyTag, 40, 76)
template class ::talvo::kr::dl::BasicConstructorRepository<::talvo::kr::UnsFamilyTag>;
