// The Ext policy repository and its tables from position 20 on
// (src/kr/ps/base/tables.cpp has those before), compiled once.
#include "kr/ps/repository.hpp"

TALVO_KR_PS_POLICY_TABLE_RANGE(::talvo::kr::ExtFamilyTag, 20, 46)
template class ::talvo::kr::ps::BasicRepository<::talvo::kr::ExtFamilyTag,
                                                ::talvo::kr::ps::PolicyTypesOf<::talvo::kr::ExtFamilyTag>::type,
                                                std::shared_ptr<::talvo::kr::dl::BasicConstructorRepository<::talvo::kr::ExtFamilyTag>>>;
