/*
 * Binds `find_edge_cycle` as a method by passing the graph as `self`; the included vector caster
 * turns the result into a list.
 */
#pragma once

#include "graphs/edge_cycle.hpp"

#include <nanobind/nanobind.h>
#include <nanobind/stl/vector.h>

namespace talvo::graphs::python
{
namespace nb = nanobind;

/// `find_edge_cycle` of every container but the bidirectional graph.
template<typename G, typename... Options>
void bind_edge_cycle(nb::class_<G, Options...>& cls)
{
    cls.def("find_edge_cycle", &find_edge_cycle<G>, "Return one closed path of edge indices, or an empty list if acyclic.");
}

}
