#include "datasets/python/bindings.hpp"
#include "foundation/python/property_docs.hpp"
#include "foundation/python/stack_exhausted.hpp"
#include "foundation/python/submodule.hpp"
#include "foundation/thread_exception_state.hpp"
#include "graphs/python/bindings.hpp"
#include "kr/python/bindings.hpp"
#include "serialization/python/bindings.hpp"

namespace talvo::python
{

namespace
{
/// The submodules made by the first initialisation in this process. Classes
/// are registered with the binding runtime once per process; when `_vurevoz`
/// is imported again (after leaving `sys.modules`), the new module object
/// shares the submodules of the first instead of registering every class anew.
nb::handle first_module_tree; // deliberately never released: it lives as long as the process

struct Submodule
{
    const char* name;
    void (*definer)(nb::module_&);
};

constexpr Submodule submodules[] = {
    { "graphs", define_graphs_module },
    { "datasets", define_datasets_module },
    { "kr", define_kr_module },
    { "serialization", define_serialization_module },
};

/// Fills `_vurevoz`: the four submodules in this order, each complete before
/// the next exists; then the property docstrings name the classes bound after
/// their properties. The importing thread's exception state is made first,
/// so that running out of memory on it later raises MemoryError.
void define_module(nb::module_& m)
{
    zub::make_thread_exception_state();
    if (first_module_tree.is_valid())
    {
        for (const auto& submodule : submodules)
            nb::setattr(m, submodule.name, first_module_tree.attr(submodule.name));
        return;
    }

    zub::python::register_stack_exhausted_translation();
    for (const auto& submodule : submodules)
        define_submodule(m, submodule.name, submodule.definer);
    zub::python::render_property_docs(m);
    first_module_tree = m.inc_ref();
}
}

}

NB_MODULE(_vurevoz, m) { talvo::python::define_module(m); }
