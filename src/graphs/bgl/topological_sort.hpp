#pragma once

#include "graphs/bgl/vertex_values.hpp"

#include <boost/graph/exception.hpp>

#include <cstdint>
#include <vector>

namespace talvo::graphs::bgl
{

/// A graph's out-adjacency read once into compressed rows: the vertices
/// numbered 0 .. n - 1 in the order `vertices(graph)` gives them (for the
/// dense containers the number is the index itself), and row p holding the
/// numbers at the far ends of vertex p's out-edges, in the container's
/// order. The search below then reads small flat arrays instead of the
/// container's edge records, in one pass over them.
struct OutRows
{
    /// The vertex of each number; empty where numbers are the indices.
    std::vector<VertexIndex> vertices;
    std::vector<std::uint32_t> offsets;
    std::vector<std::uint32_t> far_ends;
};

template<typename G>
OutRows read_out_rows(const G& graph)
{
    OutRows rows;
    const auto [first, last] = vertices(graph);
    rows.offsets.reserve(num_vertices(graph) + 1);
    rows.far_ends.reserve(num_edges(graph));
    rows.offsets.push_back(0);
    IndexMap<std::uint32_t> numbers;
    if constexpr (!has_dense_indices<G>)
    {
        rows.vertices.assign(first, last);
        numbers.reserve(rows.vertices.size());
        for (std::uint32_t number = 0; number < rows.vertices.size(); ++number)
        {
            numbers.emplace(rows.vertices[number], number);
        }
    }
    for (auto vertex = first; vertex != last; ++vertex)
    {
        const auto [begin, end] = out_edges(*vertex, graph);
        for (auto edge = begin; edge != end; ++edge)
        {
            const VertexIndex far_end = target(*edge, graph);
            if constexpr (has_dense_indices<G>)
            {
                rows.far_ends.push_back(far_end);
            }
            else
            {
                rows.far_ends.push_back(numbers.find(far_end)->second);
            }
        }
        rows.offsets.push_back(static_cast<std::uint32_t>(rows.far_ends.size()));
    }
    return rows;
}

/// The vertices in the order the depth-first search finishes them: the
/// target of every edge before its source. The search is Boost.Graph's
/// (roots in vertex order, out-edges in the container's order, finish order
/// as the recursive search gives it) over the graph's rows read once, with
/// its stack of row positions kept small. A directed cycle raises
/// `boost::not_a_dag` at the first back edge met.
template<typename G>
std::vector<VertexIndex> topological_sort(const G& graph)
{
    enum class Mark : std::uint8_t
    {
        unseen,
        open,
        finished,
    };
    struct Entry
    {
        std::uint32_t vertex;
        std::uint32_t next;
        std::uint32_t end;
    };

    const OutRows rows = read_out_rows(graph);
    const std::uint32_t n = static_cast<std::uint32_t>(rows.offsets.size() - 1);
    std::vector<Mark> marks(n, Mark::unseen);
    std::vector<VertexIndex> order;
    order.reserve(n);
    std::vector<Entry> stack;
    const auto open = [&](std::uint32_t vertex)
    {
        marks[vertex] = Mark::open;
        stack.push_back(Entry { vertex, rows.offsets[vertex], rows.offsets[vertex + 1] });
    };
    for (std::uint32_t root = 0; root < n; ++root)
    {
        if (marks[root] != Mark::unseen)
        {
            continue;
        }
        open(root);
        while (!stack.empty())
        {
            auto& top = stack.back();
            if (top.next == top.end)
            {
                marks[top.vertex] = Mark::finished;
                order.push_back(top.vertex);
                stack.pop_back();
                continue;
            }
            const std::uint32_t successor = rows.far_ends[top.next++];
            const Mark mark = marks[successor];
            if (mark == Mark::unseen)
            {
                open(successor);
            }
            else if (mark == Mark::open)
            {
                throw boost::not_a_dag();
            }
        }
    }
    if (!rows.vertices.empty())
    {
        for (auto& vertex : order)
        {
            vertex = rows.vertices[vertex];
        }
    }
    return order;
}

}
