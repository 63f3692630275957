// The tables of the Ext policy repository from position 42 on (the rule
// variants, the seven module rule kinds, memory states and module symbols),
// compiled once.
#include "kr/ps/repository.hpp"

TALVO_KR_PS_POLICY_TABLE_RANGE(::talvo::kr::ExtFamilyTag, 42, 52)
