/*
 * Registers the feature classes of the Base family by calling one shared binder twice, each time
 * with the feature kind and its name.
 */
#include "kr/ps/base/python/bindings.hpp"
#include "kr/ps/python/feature_binder.hpp"

namespace talvo::python
{

/// The boolean, then the numerical feature classes.
void bind_base_features(nb::module_& m, BasePolicyRepositoryClass& repository)
{
    using kr::BaseFamilyTag;
    kr::ps::python::bind_feature_classes<BaseFamilyTag, kr::ps::dl::BooleanFeature>(m, repository, { "Boolean" });
    kr::ps::python::bind_feature_classes<BaseFamilyTag, kr::ps::dl::NumericalFeature>(m, repository, { "Numerical" });
}

}
