// The Base constructor repository and its tables, compiled once.
#include "kr/dl/constructor_repository.hpp"

TALVO_KR_DL_CONSTRUCTOR_TABLES(, ::talvo::kr::BaseFamilyTag, 53)
