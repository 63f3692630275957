#pragma once

#include "graphs/backward_static_graph_view.hpp"
#include "graphs/bgl/index_graph.hpp"

namespace talvo::graphs::bgl
{

/// Every edge reversed under its own index: the out-edges of a vertex are its
/// graph's in-edges of it, in ascending index order.
template<typename G>
inline constexpr bool has_dense_indices<BackwardStaticGraphView<G>> = true;

}

template<typename G>
struct boost::graph_traits<talvo::graphs::BackwardStaticGraphView<G>> :
    talvo::graphs::bgl::IndexGraphTraitsOf<talvo::graphs::BackwardStaticGraphView<G>, talvo::graphs::bgl::IndexIterator, talvo::graphs::bgl::IndexIterator>
{
};
