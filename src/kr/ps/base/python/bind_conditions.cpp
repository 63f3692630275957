#include "kr/ps/base/python/bindings.hpp"
#include "kr/ps/python/condition_effect_binder.hpp"

namespace talvo::python
{

using kr::BaseFamilyTag;
using kr::DlTag;

/// `ConditionVariantIndex`, `ConditionVariantData`, `ConditionVariant` (its
/// `is_compatible_with` after its hash) and its overload.
void bind_base_condition_variants(nb::module_& m, BasePolicyRepositoryClass& repository)
{
    kr::ps::python::bind_variant_classes<BaseFamilyTag, kr::ps::ConditionVariant<BaseFamilyTag>>(m, repository, "ConditionVariant", false);
}

/// The concrete condition variant and the four condition kinds.
void bind_base_conditions(nb::module_& m, BasePolicyRepositoryClass& repository)
{
    kr::ps::python::bind_concrete_kinds<BaseFamilyTag, kr::ps::ConditionKinds<BaseFamilyTag, DlTag>, kr::ps::ConcreteConditionVariant<BaseFamilyTag, DlTag>>(
        m, repository, "Condition", "ConcreteConditionVariant");
}

}
