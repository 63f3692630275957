#include "kr/ps/ext/python/bindings.hpp"
#include "kr/ps/python/repository_binder.hpp"

namespace talvo::python
{

namespace
{
/// The body of `kr.ps.ext.dl`.
void define_dl_module(nb::module_& m, ExtPolicyRepositoryClass& repository)
{
    bind_ext_features(m, repository);
    bind_ext_conditions(m, repository);
    bind_ext_effects(m, repository);
    bind_ext_module_parsing(m);
    bind_ext_module_termination(m);
}
}

/// The order is part of the interface: classes, overloads and functions
/// become visible in this order, and `Repository.get_or_create` lists its
/// overloads in it.
void define_kr_ps_ext_module(nb::module_& m)
{
    auto repository = kr::ps::python::bind_repository_class<kr::ExtFamilyTag>(m);
    bind_ext_memory_states(m, repository);
    bind_ext_module_symbols(m, repository);
    bind_ext_condition_variants(m, repository);
    bind_ext_effect_variants(m, repository);
    bind_ext_rule_kinds(m, repository);
    bind_ext_rule_variants(m, repository);
    bind_ext_modules(m, repository);
    bind_ext_module_programs(m, repository);
    bind_ext_repository(m, repository);
    bind_module_program_execution(m);
    nb::module_ dl = m.def_submodule("dl");
    define_dl_module(dl, repository);
}

}
