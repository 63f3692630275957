// The Ext policy repository and its tables of positions 20 to 41 (src/kr/ps/
// base/tables.cpp has those before, rule_tables.cpp those after), compiled
// once.
#include "kr/ps/repository.hpp"

TALVO_KR_PS_POLICY_TABLE_RANGE(::talvo::kr::ExtFamilyTag, 20, 42)
template class ::talvo::kr::ps::BasicRepository<::talvo::kr::ExtFamilyTag,
                                                ::talvo::kr::ps::PolicyTypesOf<::talvo::kr::ExtFamilyTag>::type,
                                                std::shared_ptr<::talvo::kr::dl::BasicConstructorRepository<::talvo::kr::ExtFamilyTag>>>;
