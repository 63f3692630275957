#include "kr/ps/python/repository_binder.hpp"
#include "kr/uns/python/bindings.hpp"

namespace talvo::python
{

namespace
{
/// The body of `kr.uns.dl`.
void define_dl_module(nb::module_& m, UnsPolicyRepositoryClass& repository)
{
    bind_uns_features(m, repository);
    bind_classifier_parsing(m);
}
}

/// The order is part of the interface: classes, overloads and functions
/// become visible in this order, and `Repository.get_or_create` lists its
/// overloads in it.
void define_kr_uns_module(nb::module_& m)
{
    using kr::UnsFamilyTag;
    auto repository = kr::ps::python::bind_repository_class<UnsFamilyTag>(m);
    bind_classifiers(m);
    kr::ps::python::bind_repository_methods(repository);
    kr::ps::python::bind_repository_factory<UnsFamilyTag>(m);
    nb::module_ dl = m.def_submodule("dl");
    define_dl_module(dl, repository);
}

}
