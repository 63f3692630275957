// The first 40 tables of the Uns constructor repository, compiled once;
// constructor_tables.cpp has the others.
#include "kr/dl/constructor_repository.hpp"

TALVO_KR_DL_CONSTRUCTOR_TABLE_RANGE(::talvo::kr::UnsFamilyTag, 0, 40)
