#pragma once

#include "graphs/modification_guard.hpp"

#include <fmt/format.h>

#include <iterator>
#include <string>
#include <string_view>

namespace talvo::graphs
{

/// Escapes a label for a double-quoted DOT string: newlines become "\n",
/// quotes and backslashes are escaped, carriage returns are dropped and every
/// other byte is copied.
inline std::string escape_dot_label(std::string_view label)
{
    std::string escaped;
    escaped.reserve(label.size());
    for (const char byte : label)
    {
        switch (byte)
        {
            case '\n':
                escaped += "\\n";
                break;
            case '"':
                escaped += "\\\"";
                break;
            case '\\':
                escaped += "\\\\";
                break;
            case '\r':
                break;
            default:
                escaped += byte;
        }
    }
    return escaped;
}

/// The escaped text of a property; formatting a Python property runs its
/// `__repr__`, after which `guard` makes sure the graph did not change.
template<typename P>
std::string dot_label(const P& property, const ModificationGuard& guard)
{
    const std::string text = fmt::format("{}", property);
    guard.check();
    return escape_dot_label(text);
}

/// The Graphviz DOT text of any graph container: one node statement per
/// vertex and one edge statement per edge, each labelled with the text of its
/// property, in the container's vertex and edge order and in its direction.
/// A property text that changes the graph stops the writing with "The graph
/// changed during an operation on it.".
template<typename G>
std::string to_dot(const G& graph, std::string_view name)
{
    const ModificationGuard guard(graph);
    std::string text = fmt::format("digraph {} {{\n", name);
    text += "  rankdir=LR;\n";
    for (const auto& vertex : graph.get_vertex_records())
    {
        const auto index = vertex.index;
        const auto label = dot_label(vertex.get_property(), guard);
        fmt::format_to(std::back_inserter(text), "  v{} [label=\"{}\"];\n", index, label);
    }
    for (const auto& edge : graph.get_edge_records())
    {
        const auto source = graph.source_of(edge);
        const auto target = graph.target_of(edge);
        const auto label = dot_label(edge.get_property(), guard);
        fmt::format_to(std::back_inserter(text), "  v{} -> v{} [label=\"{}\"];\n", source, target, label);
    }
    text += "}\n";
    return text;
}

}
