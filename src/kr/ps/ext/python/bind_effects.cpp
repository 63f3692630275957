#include "kr/ps/ext/atom_text.hpp"
#include "kr/ps/ext/python/bindings.hpp"
#include "kr/ps/python/condition_effect_binder.hpp"

namespace talvo::python
{

using kr::DlTag;
using kr::ExtFamilyTag;

/// `EffectVariantIndex`, `EffectVariantData`, `EffectVariant` (whose
/// `get_variant` keeps the view alive) and its overload.
void bind_ext_effect_variants(nb::module_& m, ExtPolicyRepositoryClass& repository)
{
    kr::ps::python::bind_variant_classes<ExtFamilyTag, kr::ps::EffectVariant<ExtFamilyTag>>(m, repository, "EffectVariant", false);
}

/// The concrete effect variant and the six effect kinds.
void bind_ext_effects(nb::module_& m, ExtPolicyRepositoryClass& repository)
{
    kr::ps::python::bind_concrete_kinds<ExtFamilyTag, kr::ps::EffectKinds<ExtFamilyTag, DlTag>, kr::ps::ConcreteEffectVariant<ExtFamilyTag, DlTag>>(
        m, repository, "Effect", "ConcreteEffectVariant");
}

}
