#include "bindings.hpp"

#include "foundation/python/module_entry.hpp"

// The planning library's classes are registered here with the shared runtime,
// so that every extension of the package converts them by native type.
ZUB_MODULE(_duvur, m, "enum")
{
    auto formalism = m.def_submodule("formalism", "Planning formalism: operator kinds and optimization directions.");
    duvur::bind_formalism_views(formalism);
    duvur::bind_formalism(m, formalism);
    duvur::bind_search(m);
}
