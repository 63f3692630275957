// The tables of the Base policy types, positions 0 to 19 of the Ext policy
// repository and all of the Base one, compiled once.
#include "kr/ps/repository.hpp"

TALVO_KR_PS_POLICY_TABLE_RANGE(::talvo::kr::ExtFamilyTag, 0, 20)
