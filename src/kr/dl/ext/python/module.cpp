#include "foundation/python/submodule.hpp"
#include "kr/dl/constructor_repository.hpp"
#include "kr/dl/ext/python/bindings.hpp"

namespace talvo::python
{

namespace
{
void define_kr_dl_ext_semantics_module(nb::module_& m)
{
    bind_ext_concepts(m);
    bind_ext_roles(m);
    bind_ext_booleans(m);
    bind_ext_numericals(m);
    bind_ext_categories(m);
    bind_ext_evaluation_contexts(m);
}
}

/// The order is part of the interface: a class must exist before a signature
/// names it, and each module lists its names in the order they are
/// registered here.
void define_kr_dl_ext_module(nb::module_& m)
{
    // Made first, so that the argument, register and repository steps can add
    // their members (among them the `get_or_create` overloads) to it.
    using Repository = kr::dl::BasicConstructorRepository<kr::ExtFamilyTag>;
    nb::class_<Repository> repository_class(m, "ConstructorRepository");

    bind_ext_arguments(m, repository_class);
    bind_ext_registers(m, repository_class);
    bind_ext_constructor_indices(m);
    bind_ext_constructor_repository(m, repository_class);
    define_submodule(m, "semantics", define_kr_dl_ext_semantics_module);
}

}
