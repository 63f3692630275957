#pragma once

#include "foundation/python/flat_map_caster.hpp"
#include "foundation/thread_exception_state.hpp"
#include "graphs/python/object_graph_algorithms.hpp"

#include <nanobind/nanobind.h>
#include <nanobind/stl/pair.h>
#include <nanobind/stl/vector.h>

namespace talvo::graphs::python
{
namespace nb = nanobind;

/// The algorithm functions of one graph type `G`, each one more overload of
/// its module function. Per-vertex results are dicts for the dynamic graph
/// and lists for the dense containers (the native result types).

template<typename G>
void bind_traversal_functions(nb::module_& m)
{
    using Visitor = bgl::TraversalVisitor<G>;
    m.def("strong_components", &bgl::strong_components<G>, nb::arg("graph"));
    m.def("breadth_first_search", &bgl::breadth_first_search<G>, nb::arg("graph"), nb::arg("sources"));
    m.def("breadth_first_visit", &bgl::breadth_first_visit<G, Visitor>, nb::arg("graph"), nb::arg("sources"), nb::arg("visitor"));
    m.def("depth_first_search", &bgl::depth_first_search<G>, nb::arg("graph"), nb::arg("sources"));
    m.def("depth_first_visit", &bgl::depth_first_visit<G, Visitor>, nb::arg("graph"), nb::arg("sources"), nb::arg("visitor"));
    m.def("topological_sort", &bgl::topological_sort<G>, nb::arg("graph"));
}

template<typename G>
void bind_shortest_path_functions(nb::module_& m)
{
    m.def("dijkstra_shortest_paths", &bgl::dijkstra_shortest_paths<G>, nb::arg("graph"), nb::arg("weights"), nb::arg("sources"));
    // The distance matrix grows with the square of the graph.
    m.def("floyd_warshall_all_pairs_shortest_paths", &bgl::floyd_warshall_all_pairs_shortest_paths<G>, nb::arg("graph"), nb::arg("weights"),
          nb::call_guard<zub::ThreadExceptionState>());
}

}
