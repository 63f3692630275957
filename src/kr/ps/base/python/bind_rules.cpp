/*
 * Binds the rule classes by instancing the shared binder for the Base family.
 */
#include "kr/ps/base/python/bindings.hpp"
#include "kr/ps/python/rule_binder.hpp"

namespace talvo::python
{

void bind_base_rules(nb::module_& m, BasePolicyRepositoryClass& repository)
{
    kr::ps::python::bind_rule_classes<kr::BaseFamilyTag>(m, repository);
}

}
