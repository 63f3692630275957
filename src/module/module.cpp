#include "datasets/python/bindings.hpp"
#include "foundation/python/module_entry.hpp"
#include "foundation/python/property_docs.hpp"
#include "foundation/python/stack_exhausted.hpp"
#include "foundation/python/submodule.hpp"
#include "graphs/python/bindings.hpp"
#include "kr/python/bindings.hpp"
#include "serialization/python/bindings.hpp"

namespace talvo::python
{

namespace
{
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
}

}

/// Fills `_vurevoz`: the four submodules in this order, each complete before
/// the next exists; then the property docstrings name the classes bound after
/// their properties.
ZUB_MODULE(_vurevoz, m, "enum", "typing")
{
    zub::python::register_stack_exhausted_translation();
    for (const auto& submodule : talvo::python::submodules)
        talvo::python::define_submodule(m, submodule.name, submodule.definer);
    zub::python::render_property_docs(m);
}
