#pragma once

#include "graphs/bgl/vertex_values.hpp"

#include <boost/graph/exception.hpp>

#include <cstdint>
#include <vector>

namespace talvo::graphs::bgl
{

/// The vertices in the order the depth-first search finishes them: the
/// target of every edge before its source. The search is Boost.Graph's
/// (roots in vertex order, out-edges in the container's order, finish order
/// as the recursive search gives it) with its stack of iterator pairs kept
/// small and the marks read without a visitor. A directed cycle raises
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
    using OutEdgeIterator = decltype(out_edges(VertexIndex {}, graph).first);
    struct Entry
    {
        VertexIndex vertex;
        OutEdgeIterator next;
        OutEdgeIterator end;
    };

    auto marks = make_vertex_values(graph, Mark::unseen);
    const auto mark_of = [&](VertexIndex vertex) -> Mark&
    {
        if constexpr (has_dense_indices<G>)
        {
            return marks[vertex];
        }
        else
        {
            return marks.find(vertex)->second;
        }
    };
    std::vector<VertexIndex> order;
    order.reserve(num_vertices(graph));
    std::vector<Entry> stack;
    const auto open = [&](VertexIndex vertex)
    {
        mark_of(vertex) = Mark::open;
        const auto [begin, end] = out_edges(vertex, graph);
        stack.push_back(Entry { vertex, begin, end });
    };
    const auto [first, last] = vertices(graph);
    for (auto root = first; root != last; ++root)
    {
        if (mark_of(*root) != Mark::unseen)
        {
            continue;
        }
        open(*root);
        while (!stack.empty())
        {
            auto& top = stack.back();
            if (top.next == top.end)
            {
                mark_of(top.vertex) = Mark::finished;
                order.push_back(top.vertex);
                stack.pop_back();
                continue;
            }
            const VertexIndex successor = target(*top.next, graph);
            ++top.next;
            const Mark mark = mark_of(successor);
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
    return order;
}

}
