#include "foundation/python/submodule.hpp"
#include "kr/dl/uns/python/bindings.hpp"

namespace talvo::python
{

namespace
{
void define_kr_dl_uns_semantics_module(nb::module_& m)
{
    bind_uns_concepts(m);
    bind_uns_roles(m);
    bind_uns_booleans(m);
    bind_uns_numericals(m);
    bind_uns_categories(m);
    bind_uns_evaluation_contexts(m);
}
}

/// The order is part of the interface: a class must exist before a signature
/// names it, and each module lists its names in the order they are
/// registered here.
void define_kr_dl_uns_module(nb::module_& m)
{
    bind_uns_constructor_indices(m);
    bind_uns_syntax_checks(m);
    bind_uns_constructor_repository(m);
    define_submodule(m, "semantics", define_kr_dl_uns_semantics_module);
}

}
