#include "kr/ps/python/repository_binder.hpp"
#include "kr/uns/python/bindings.hpp"

namespace talvo::python
{

// Classifiers, the repository factory and the `dl` submodule are added in
// their places as the subsystem is built.
void define_kr_uns_module(nb::module_& m)
{
    auto repository = kr::ps::python::bind_repository_class<kr::UnsFamilyTag>(m);
    kr::ps::python::bind_repository_methods(repository);
}

}
