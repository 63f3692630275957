#include "kr/ps/base/python/bindings.hpp"
#include "kr/ps/python/repository_binder.hpp"

namespace talvo::python
{

// The condition, effect, rule and sketch families, the repository factory,
// the sketch search and the `dl` submodule are added in their places as the
// subsystem is built.
void define_kr_ps_base_module(nb::module_& m)
{
    auto repository = kr::ps::python::bind_repository_class<kr::BaseFamilyTag>(m);
    kr::ps::python::bind_repository_methods(repository);
}

}
