#include "kr/ps/ext/python/bindings.hpp"
#include "kr/ps/ext/python/rule_binder.hpp"

#include <type_traits>

namespace talvo::python
{

static_assert(std::is_same_v<kr::ps::ext::RuleBindingOrder, zub::concat_t<kr::ps::ext::RegisterRuleKinds, kr::ps::ext::ActionRuleKinds>>,
              "the classes of the register kinds are made before the others");

/// The seven rule kinds, pass by pass: in each pass the load and choose
/// kinds, then the others.
void bind_ext_rule_kinds(nb::module_& m, ExtPolicyRepositoryClass& repository)
{
    for (const auto stage : { RuleStage::index_classes, RuleStage::data_classes, RuleStage::view_classes, RuleStage::overloads })
    {
        bind_ext_register_rules(m, repository, stage);
        bind_ext_action_rules(m, repository, stage);
    }
}

void bind_ext_register_rules(nb::module_& m, ExtPolicyRepositoryClass& repository, RuleStage stage)
{
    kr::ps::ext::python::bind_rule_stage<kr::ps::ext::RegisterRuleKinds>(m, repository, stage);
}

}
