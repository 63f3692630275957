#pragma once

#include "graphs/backward_static_graph_view.hpp"
#include "graphs/bidirectional_static_graph.hpp"
#include "graphs/dynamic_graph.hpp"
#include "graphs/python/container_binder.hpp"
#include "graphs/python/graph_class.hpp"
#include "graphs/static_graph.hpp"
#include "graphs/static_graph_builder.hpp"

#include <nanobind/nanobind.h>

#include <string>
#include <string_view>

namespace talvo::graphs::python
{
namespace nb = nanobind;

/// The five Python class names of a graph family, all made from one stem:
/// stem + "Builder", "Static" + stem, "Backward" + stem + "View", the stem
/// itself and "Dynamic" + stem, each behind `prefix` ("Ground", "Lifted" or
/// nothing).
struct GraphFamilyNames
{
    std::string builder;
    std::string static_graph;
    std::string backward_view;
    std::string bidirectional_graph;
    std::string dynamic_graph;

    GraphFamilyNames(std::string_view prefix, std::string_view stem) :
        builder(std::string(prefix).append(stem).append("Builder")),
        static_graph(std::string(prefix).append("Static").append(stem)),
        backward_view(std::string(prefix).append("Backward").append(stem).append("View")),
        bidirectional_graph(std::string(prefix).append(stem)),
        dynamic_graph(std::string(prefix).append("Dynamic").append(stem))
    {
    }
};

/// Registers the five container classes over the label pair (V, E) in the
/// family's order: builder, static graph, backward view, bidirectional graph,
/// dynamic graph. How the labels cross, and whether the label getters keep
/// their graph alive, is the labels' `PropertyCrossing`.
template<typename V, typename E>
void bind_graph_family(nb::module_& m, const GraphFamilyNames& names)
{
    using Builder = StaticGraphBuilder<V, E>;
    using Static = StaticGraph<V, E>;
    using Backward = BackwardStaticGraphView<Static>;
    using Bidirectional = BidirectionalStaticGraph<V, E>;
    using Dynamic = DynamicGraph<V, E>;

    auto builder = graph_class<Builder>(m, names.builder.c_str());
    bind_builder_methods(builder);

    auto static_graph = graph_class<Static>(m, names.static_graph.c_str());
    bind_static_graph_methods<Static, Builder>(static_graph);

    nb::class_<Backward> backward_view(m, names.backward_view.c_str());
    bind_backward_view_methods(backward_view);

    auto bidirectional = graph_class<Bidirectional>(m, names.bidirectional_graph.c_str());
    bind_bidirectional_graph_methods<Bidirectional, Builder>(bidirectional);

    auto dynamic_graph = graph_class<Dynamic>(m, names.dynamic_graph.c_str());
    bind_dynamic_graph_methods(dynamic_graph);
}

}
