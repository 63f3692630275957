#pragma once

#include "graphs/certificates/color_refinement_certificate.hpp"
#include "graphs/certificates/graph_read_access.hpp"
#include "graphs/certificates/positioned_graph.hpp"
#include "graphs/certificates/round_scheme.hpp"
#include "graphs/certificates/working_memory.hpp"

#include <algorithm>
#include <compare>
#include <cstdint>
#include <span>
#include <utility>
#include <vector>

namespace talvo::graphs::color_refinement
{

/// Puts the smaller of two values first, without a branch to mispredict.
template<typename Iterator>
void order_pair(Iterator lhs, Iterator rhs)
{
    const auto low = std::min(*lhs, *rhs);
    *rhs = std::max(*lhs, *rhs);
    *lhs = low;
}

/// Sorts a range that is mostly a handful of colours long, where a call of
/// the general sort costs more than the sorting itself, and where the
/// shortest ranges go through fixed sorting networks, whose comparisons do
/// not depend on the data.
template<typename Iterator>
void sort_small(Iterator first, Iterator last)
{
    switch (last - first)
    {
        case 0:
        case 1:
            return;
        case 2:
            order_pair(first, first + 1);
            return;
        case 3:
            order_pair(first, first + 1);
            order_pair(first + 1, first + 2);
            order_pair(first, first + 1);
            return;
        case 4:
            order_pair(first, first + 1);
            order_pair(first + 2, first + 3);
            order_pair(first, first + 2);
            order_pair(first + 1, first + 3);
            order_pair(first + 1, first + 2);
            return;
        default:
            break;
    }
    if (last - first > 16)
    {
        std::sort(first, last);
        return;
    }
    for (auto current = first; current != last; ++current)
    {
        const auto value = *current;
        auto hole = current;
        for (; hole != first && value < *(hole - 1); --hole)
        {
            *hole = *(hole - 1);
        }
        *hole = value;
    }
}

/// Refines vertex colours, starting from the vertices' property indices, by
/// the sorted colours at the far ends of their out-edges until a round keeps
/// every colour; every round, the last included, leaves its summary. The
/// result depends on the vertex numbering and on the order in which the
/// properties were first stored. The round summaries, which a long path
/// makes quadratic in its length, are counted before each round like the
/// rest of the working memory; a run that cannot have it raises
/// `WorkingMemoryError` (a `std::bad_alloc`).
template<typename G>
Certificate<typename GraphReadAccess<G>::VertexProperty> compute_certificate(const G& graph)
{
    using Neighbors = std::span<const Color>;

    const std::uint64_t n = graph.get_num_vertices();
    const std::uint64_t m = GraphReadAccess<G>::num_edges(graph);
    WorkingMemory memory("colour refinement", n);
    memory.take(saturating_add(saturating_add(positioned_graph_bytes(n, m), saturating_multiply(m, sizeof(Color))),
                               saturating_add(saturating_multiply(n, sizeof(Color)),
                                              std::max(refinement_buffer_bytes<Neighbors>(n), sorted_colors_bytes<std::uint32_t>(n)))));
    const PositionedGraph positioned = read_positioned_graph(graph);

    // One colour per out-edge, in the graph's compressed rows: each vertex's
    // neighbour colours are its own row, sorted.
    std::vector<Color> neighbor_colors(positioned.far_ends.size());
    const auto neighbor_colors_of = [&](std::uint64_t position)
    {
        return Neighbors(neighbor_colors)
            .subspan(positioned.out_offsets[position], positioned.out_offsets[position + 1] - positioned.out_offsets[position]);
    };

    std::vector<Color> coloring(positioned.property_indices);
    auto round_summaries = refine_until_stable<VertexSignature>(
        coloring,
        [&]
        {
            std::transform(positioned.far_ends.begin(), positioned.far_ends.end(), neighbor_colors.begin(), [&](std::uint32_t far_end) { return coloring[far_end]; });
            for (std::size_t position = 0; position < positioned.num_vertices(); ++position)
            {
                sort_small(neighbor_colors.begin() + positioned.out_offsets[position], neighbor_colors.begin() + positioned.out_offsets[position + 1]);
            }
        },
        neighbor_colors_of,
        [&](std::uint64_t position)
        {
            const auto neighbors = neighbor_colors_of(position);
            return VertexSignature(coloring[position], std::vector<Color>(neighbors.begin(), neighbors.end()));
        },
        [&](std::uint64_t position)
        {
            const auto degree = neighbor_colors_of(position).size();
            return degree == 0 ? 0 : degree * sizeof(Color) + allocation_overhead_bytes;
        },
        memory);

    auto colors = sorted_colors<std::uint32_t>(coloring, [&](std::uint64_t position) { return positioned.vertices[position]; });
    return { std::move(round_summaries), std::move(colors) };
}

}
