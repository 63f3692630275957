#include "kr/ps/ext/python/bindings.hpp"
#include "kr/ps/python/repository_binder.hpp"

namespace talvo::python
{

// Memory states, module symbols, variants, rules, modules and programs, the
// repository factory and the `dl` submodule are added in their places as the
// subsystem is built.
void define_kr_ps_ext_module(nb::module_& m)
{
    auto repository = kr::ps::python::bind_repository_class<kr::ExtFamilyTag>(m);
    kr::ps::python::bind_repository_methods(repository);
    bind_module_program_execution(m);
}

}
