#include "datasets/python/bindings.hpp"
#include "foundation/python/property_docs.hpp"
#include "foundation/python/stack_exhausted.hpp"
#include "foundation/python/stack_room_call.hpp"
#include "foundation/python/submodule.hpp"
#include "foundation/thread_exception_state.hpp"
#include "graphs/python/bindings.hpp"
#include "kr/python/bindings.hpp"
#include "serialization/python/bindings.hpp"

#include <cstddef>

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

/// The stack that filling `_vurevoz` runs with: about 18 times what it takes
/// (about 55 KiB, with address or thread checks too), most of it the
/// demangler's arrays along the C++ names of the classes that properties name
/// before those are bound (names of up to 1,400 characters, rendered into the
/// properties' docstrings as they are installed).
constexpr std::size_t fill_stack_bytes = 1024 * 1024;

/// Fills `_vurevoz`: the four submodules in this order, each complete before
/// the next exists; then the property docstrings name the classes bound after
/// their properties.
void fill_module(nb::module_& m)
{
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

/// Fills `_vurevoz` with the stack it needs, on a thread of its own when the
/// importing thread has less left (a thread of threading.stack_size()). The
/// importing thread's exception state is made first, so that running out of
/// memory on it later raises MemoryError.
void define_module(nb::module_& m)
{
    zub::make_thread_exception_state();
    zub::python::call_with_stack_room(fill_stack_bytes, [&m] { fill_module(m); });
}
}

}

NB_MODULE(_vurevoz, m) { talvo::python::define_module(m); }
