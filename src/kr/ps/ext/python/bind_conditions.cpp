#include "kr/ps/ext/atom_text.hpp"
#include "kr/ps/ext/python/bindings.hpp"
#include "kr/ps/python/condition_effect_binder.hpp"

namespace talvo::python
{

using kr::DlTag;
using kr::ExtFamilyTag;

/// `ConditionVariantIndex`, `ConditionVariantData`, `ConditionVariant` (whose
/// `get_variant` keeps the repository alive) and its overload.
void bind_ext_condition_variants(nb::module_& m, ExtPolicyRepositoryClass& repository)
{
    kr::ps::python::bind_variant_classes<ExtFamilyTag, kr::ps::ConditionVariant<ExtFamilyTag>>(
        m, repository, "ConditionVariant", false, kr::ps::python::HeldViewKeeps::repository);
}

/// The concrete condition variant and the four condition kinds.
void bind_ext_conditions(nb::module_& m, ExtPolicyRepositoryClass& repository)
{
    kr::ps::python::bind_concrete_kinds<ExtFamilyTag, kr::ps::ConditionKinds<ExtFamilyTag, DlTag>, kr::ps::ConcreteConditionVariant<ExtFamilyTag, DlTag>>(
        m, repository, "Condition", "ConcreteConditionVariant");
}

}
