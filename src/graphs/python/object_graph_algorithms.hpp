#pragma once

#include "graphs/bgl/shortest_paths.hpp"
#include "graphs/bgl/strong_components.hpp"
#include "graphs/bgl/topological_sort.hpp"
#include "graphs/bgl/traversal.hpp"
#include "graphs/bgl/traversal_visitor.hpp"
#include "graphs/bgl/views.hpp"
#include "graphs/certificates/color_refinement.hpp"
#include "graphs/certificates/container_read_access.hpp"
#include "graphs/certificates/weisfeiler_leman.hpp"
#include "graphs/edge_cycle.hpp"
#include "graphs/predicates.hpp"
#include "graphs/python/py_object_graphs.hpp"
#include "graphs/python/py_object_property.hpp"

#include <cstdint>
#include <utility>
#include <vector>

// The algorithms over the Python-object containers are engine code: each is
// compiled once, for speed as the engine is, in the units
// object_graph_algorithms_*.cpp and object_graph_certificates_*.cpp (which
// the build compiles at -O3, though they sit with the bindings: they need
// the property's definition). The binding units see the declarations below
// and instantiate none of them. The lists are stated in namespace
// talvo::graphs, with G a Python-object container type.

/// The cycle finding and the structural predicates.
#define TALVO_OBJECT_GRAPH_STRUCTURE(EXTERN, G)                           \
    EXTERN template std::vector<EdgeIndex> find_edge_cycle<G>(const G&); \
    EXTERN template bool is_loopless<G>(const G&);                       \
    EXTERN template bool is_multi_graph<G>(const G&);                    \
    EXTERN template bool is_symmetric<G>(const G&);                      \
    EXTERN template bool is_simple_undirected<G>(const G&);

/// The traversals, the orderings and the shortest paths, with the structure.
#define TALVO_OBJECT_GRAPH_ALGORITHMS(EXTERN, G)                                                                                                \
    EXTERN template std::pair<std::uint64_t, bgl::IndexValues<G, std::uint64_t>> bgl::strong_components<G>(const G&);                         \
    EXTERN template std::pair<bgl::IndexValues<G, VertexIndex>, bgl::IndexValues<G, VertexIndex>> bgl::breadth_first_search<G>(               \
        const G&, const std::vector<VertexIndex>&);                                                                                           \
    EXTERN template void bgl::breadth_first_visit<G, bgl::TraversalVisitor<G>>(const G&, const std::vector<VertexIndex>&,                    \
                                                                                bgl::TraversalVisitor<G>&);                                   \
    EXTERN template bgl::IndexValues<G, VertexIndex> bgl::depth_first_search<G>(const G&, const std::vector<VertexIndex>&);                  \
    EXTERN template void bgl::depth_first_visit<G, bgl::TraversalVisitor<G>>(const G&, const std::vector<VertexIndex>&,                      \
                                                                              bgl::TraversalVisitor<G>&);                                     \
    EXTERN template std::vector<VertexIndex> bgl::topological_sort<G>(const G&);                                                             \
    EXTERN template std::pair<bgl::IndexValues<G, VertexIndex>, bgl::IndexValues<G, double>> bgl::dijkstra_shortest_paths<G>(                \
        const G&, const bgl::IndexValues<G, double>&, const std::vector<VertexIndex>&);                                                      \
    EXTERN template bgl::DistanceMatrix<G> bgl::floyd_warshall_all_pairs_shortest_paths<G>(const G&, const bgl::IndexValues<G, double>&);   \
    TALVO_OBJECT_GRAPH_STRUCTURE(EXTERN, G)

/// The three certificates.
#define TALVO_OBJECT_GRAPH_CERTIFICATES(EXTERN, G)                                                                          \
    EXTERN template color_refinement::Certificate<PyObjectProperty> color_refinement::compute_certificate<G>(const G&);     \
    EXTERN template weisfeiler_leman::Certificate<2> weisfeiler_leman::compute_certificate<2, G>(const G&);                 \
    EXTERN template weisfeiler_leman::Certificate<3> weisfeiler_leman::compute_certificate<3, G>(const G&);

namespace talvo::graphs
{
TALVO_OBJECT_GRAPH_ALGORITHMS(extern, python::PyDynamicGraph)
TALVO_OBJECT_GRAPH_ALGORITHMS(extern, python::PyStaticGraph)
TALVO_OBJECT_GRAPH_ALGORITHMS(extern, python::PyBackwardStaticGraphView)
TALVO_OBJECT_GRAPH_STRUCTURE(extern, python::PyStaticGraphBuilder)
TALVO_OBJECT_GRAPH_CERTIFICATES(extern, python::PyDynamicGraph)
TALVO_OBJECT_GRAPH_CERTIFICATES(extern, python::PyStaticGraph)
TALVO_OBJECT_GRAPH_CERTIFICATES(extern, python::PyBackwardStaticGraphView)
}
