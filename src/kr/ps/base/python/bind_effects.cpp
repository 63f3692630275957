#include "kr/ps/base/python/bindings.hpp"
#include "kr/ps/python/condition_effect_binder.hpp"

namespace talvo::python
{

using kr::BaseFamilyTag;
using kr::DlTag;

/// `EffectVariantIndex`, `EffectVariantData`, `EffectVariant` (its
/// `is_compatible_with` before its text) and its overload.
void bind_base_effect_variants(nb::module_& m, BasePolicyRepositoryClass& repository)
{
    kr::ps::python::bind_variant_classes<BaseFamilyTag, kr::ps::EffectVariant<BaseFamilyTag>>(m, repository, "EffectVariant", true);
}

/// The concrete effect variant and the six effect kinds.
void bind_base_effects(nb::module_& m, BasePolicyRepositoryClass& repository)
{
    kr::ps::python::bind_concrete_kinds<BaseFamilyTag, kr::ps::EffectKinds<BaseFamilyTag, DlTag>, kr::ps::ConcreteEffectVariant<BaseFamilyTag, DlTag>>(
        m, repository, "Effect", "ConcreteEffectVariant");
}

}
