/*
 * Lets fmt print five graph types. Each specialisation inherits the one shared formatter, which
 * turns the whole graph into DOT text and copies that to the output.
 */
#pragma once

#include "graphs/backward_static_graph_view.hpp"
#include "graphs/bidirectional_static_graph.hpp"
#include "graphs/dot.hpp"
#include "graphs/dynamic_graph.hpp"
#include "graphs/static_graph.hpp"
#include "graphs/static_graph_builder.hpp"

#include <fmt/format.h>

#include <algorithm>

namespace talvo::graphs
{

/// Every graph container formats as its DOT text under the name "G".
struct GraphFormatter
{
    // Consumes nothing, so only an empty specification such as `{}` works; with `{:x}` the
    // returned position is not at the closing brace and fmt reports an error.
    constexpr auto parse(fmt::format_parse_context& context) { return context.begin(); }

    template<typename G>
    auto format(const G& graph, fmt::format_context& context) const
    {
        // The text is complete before the first character is copied, so an exception from `to_dot`
        // leaves the output as it was.
        const auto text = to_dot(graph, "G");
        return std::copy(text.begin(), text.end(), context.out());
    }
};

}

template<typename V, typename E>
struct fmt::formatter<talvo::graphs::DynamicGraph<V, E>> : talvo::graphs::GraphFormatter
{
};

template<typename V, typename E>
struct fmt::formatter<talvo::graphs::StaticGraphBuilder<V, E>> : talvo::graphs::GraphFormatter
{
};

template<typename V, typename E>
struct fmt::formatter<talvo::graphs::StaticGraph<V, E>> : talvo::graphs::GraphFormatter
{
};

template<typename G>
struct fmt::formatter<talvo::graphs::BackwardStaticGraphView<G>> : talvo::graphs::GraphFormatter
{
};

template<typename V, typename E>
struct fmt::formatter<talvo::graphs::BidirectionalStaticGraph<V, E>> : talvo::graphs::GraphFormatter
{
};
