#pragma once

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

/// The Graphviz DOT text of any graph container: one node statement per
/// vertex and one edge statement per edge, each labelled with the text of its
/// property, in the container's vertex and edge order and in its direction.
template<typename G>
std::string to_dot(const G& graph, std::string_view name)
{
    std::string text = fmt::format("digraph {} {{\n", name);
    text += "  rankdir=LR;\n";
    for (const auto& vertex : graph.get_vertex_records())
    {
        fmt::format_to(std::back_inserter(text), "  v{} [label=\"{}\"];\n", vertex.index, escape_dot_label(fmt::format("{}", vertex.get_property())));
    }
    for (const auto& edge : graph.get_edge_records())
    {
        fmt::format_to(std::back_inserter(text),
                       "  v{} -> v{} [label=\"{}\"];\n",
                       graph.source_of(edge),
                       graph.target_of(edge),
                       escape_dot_label(fmt::format("{}", edge.get_property())));
    }
    text += "}\n";
    return text;
}

}
