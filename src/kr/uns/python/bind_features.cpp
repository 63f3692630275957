#include "kr/ps/python/feature_binder.hpp"
#include "kr/uns/features.hpp"
#include "kr/uns/python/bindings.hpp"

namespace talvo::python
{

/// The boolean feature classes; the Uns family has no others.
void bind_uns_features(nb::module_& m, UnsPolicyRepositoryClass& repository)
{
    kr::ps::python::bind_feature_classes<kr::UnsFamilyTag, kr::ps::dl::BooleanFeature>(m, repository, { "Boolean" });
}

}
