#include "bindings.hpp"

// The planning library's classes are registered here with the shared runtime,
// so that every extension of the package converts them by native type.
NB_MODULE(_duvur, m)
{
    auto formalism = m.def_submodule("formalism", "Planning formalism: operator kinds and optimization directions.");
    duvur::bind_formalism(m, formalism);
    duvur::bind_search(m);
}
