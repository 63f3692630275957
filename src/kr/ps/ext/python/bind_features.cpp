#include "kr/ps/ext/python/bindings.hpp"
#include "kr/ps/python/feature_binder.hpp"

namespace talvo::python
{

/// The concept, role, boolean and numerical feature classes, stage by stage.
void bind_ext_features(nb::module_& m, ExtPolicyRepositoryClass& repository)
{
    using kr::dl::ConceptTag;
    using kr::dl::RoleTag;
    using kr::ps::dl::BooleanFeature;
    using kr::ps::dl::NumericalFeature;
    kr::ps::python::bind_feature_classes<kr::ExtFamilyTag, ConceptTag, RoleTag, BooleanFeature, NumericalFeature>(
        m, repository, { "Concept", "Role", "Boolean", "Numerical" });
}

}
