#pragma once

#include "graphs/edge_cycle.hpp"

#include <nanobind/nanobind.h>
#include <nanobind/stl/vector.h>

namespace talvo::graphs::python
{
namespace nb = nanobind;

/// Adds `find_edge_cycle` to the already defined Python class of the
/// container `G`.
template<typename G>
void bind_edge_cycle()
{
    nb::cpp_function_def(&find_edge_cycle<G>,
                         nb::scope(nb::type<G>()),
                         nb::name("find_edge_cycle"),
                         nb::is_method(),
                         "Return one closed path of edge indices, or an empty list if acyclic.");
}

}
