// The first 40 tables of the Base constructor repository, compiled once;
// constructor_tables.cpp has the others.
#include "kr/dl/constructor_repository.hpp"

TALVO_KR_DL_CONSTRUCTOR_TABLE_RANGE(::talvo::kr::BaseFamilyTag, 0, 40)
