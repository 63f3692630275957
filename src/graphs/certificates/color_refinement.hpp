#pragma once

#include "graphs/certificates/color_refinement_certificate.hpp"
#include "graphs/certificates/graph_read_access.hpp"
#include "graphs/certificates/positioned_graph.hpp"
#include "graphs/certificates/round_scheme.hpp"
#include "graphs/certificates/working_memory.hpp"

#include <algorithm>
#include <array>
#include <cstddef>
#include <compare>
#include <cstdint>
#include <functional>
#include <span>
#include <utility>
#include <vector>

namespace talvo::graphs::color_refinement
{

/// Puts the smaller of two values first, without a branch to mispredict:
/// the values are held apart from the range they came from, so that the
/// choices compile to conditional moves.
template<typename T>
void order_pair(T& lhs, T& rhs) noexcept
{
    const T low = rhs < lhs ? rhs : lhs;
    const T high = rhs < lhs ? lhs : rhs;
    lhs = low;
    rhs = high;
}

/// Sorts a short range by `less`, moving each value back past the larger ones.
template<typename Iterator, typename Less>
void insertion_sort(Iterator first, Iterator last, Less&& less)
{
    for (auto current = first; current != last; ++current)
    {
        const auto value = *current;
        auto hole = current;
        for (; hole != first && less(value, *(hole - 1)); --hole)
        {
            *hole = *(hole - 1);
        }
        *hole = value;
    }
}

/// Sorts a range that is mostly a handful of colours long, where a call of
/// the general sort costs more than the sorting itself, and where the
/// shortest ranges go through fixed sorting networks, whose comparisons do
/// not depend on the data.
template<typename Iterator>
[[gnu::always_inline]] inline void sort_small(Iterator first, Iterator last)
{
    switch (last - first)
    {
        case 0:
        case 1:
            return;
        case 2:
        {
            auto a = first[0];
            auto b = first[1];
            order_pair(a, b);
            first[0] = a;
            first[1] = b;
            return;
        }
        case 3:
        {
            auto a = first[0];
            auto b = first[1];
            auto c = first[2];
            order_pair(a, b);
            order_pair(b, c);
            order_pair(a, b);
            first[0] = a;
            first[1] = b;
            first[2] = c;
            return;
        }
        case 4:
        {
            auto a = first[0];
            auto b = first[1];
            auto c = first[2];
            auto d = first[3];
            order_pair(a, b);
            order_pair(c, d);
            order_pair(a, c);
            order_pair(b, d);
            order_pair(b, c);
            first[0] = a;
            first[1] = b;
            first[2] = c;
            first[3] = d;
            return;
        }
        default:
            break;
    }
    if (last - first > 16)
    {
        std::sort(first, last);
        return;
    }
    insertion_sort(first, last, std::less<> {});
}

/// A vertex in the sort of one round: the packed first colours of its
/// sorted neighbour row (see `HeadPacking`), the vertex's position and where
/// its row begins. Between rounds the records stay in the order of the last
/// sort, which is the order of the colours it gave.
struct VertexRecord
{
    std::uint64_t head;
    std::uint32_t position;
    std::uint32_t row_offset;
};

/// Sorts records by head, least significant byte first, skipping the bytes
/// in which all heads agree; `scratch` holds at least as many records.
inline void radix_sort_by_head(std::span<VertexRecord> records, std::span<VertexRecord> scratch)
{
    std::uint64_t any = 0;
    std::uint64_t all = ~std::uint64_t { 0 };
    for (const auto& record : records)
    {
        any |= record.head;
        all &= record.head;
    }
    const std::uint64_t varying = any ^ all;
    auto* from = records.data();
    auto* to = scratch.data();
    const auto size = records.size();
    for (unsigned shift = 0; shift < 64; shift += 8)
    {
        if (((varying >> shift) & 0xFF) == 0)
        {
            continue;
        }
        std::array<std::uint32_t, 256> count {};
        for (std::size_t k = 0; k < size; ++k)
        {
            ++count[(from[k].head >> shift) & 0xFF];
        }
        std::uint32_t sum = 0;
        for (auto& slot : count)
        {
            const auto here = slot;
            slot = sum;
            sum += here;
        }
        for (std::size_t k = 0; k < size; ++k)
        {
            to[count[(from[k].head >> shift) & 0xFF]++] = from[k];
        }
        std::swap(from, to);
    }
    if (from != records.data())
    {
        std::copy(from, from + size, records.data());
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
///
/// The rounds are those of `refine_until_stable`, with the vertices kept in
/// the order of their colours from one round to the next: a round sorts
/// each class of the last colouring by its vertices' neighbour rows, which
/// puts them in the order of the colours the round gives, so that only the
/// first round orders the vertices by colour, and a class of one vertex is
/// never sorted.
template<typename G>
Certificate<typename GraphReadAccess<G>::VertexProperty> compute_certificate(const G& graph)
{
    using Neighbors = std::span<const Color>;
    using Entry = std::pair<VertexSignature, std::uint64_t>;

    const std::uint64_t n = graph.get_num_vertices();
    const std::uint64_t m = GraphReadAccess<G>::num_edges(graph);
    WorkingMemory memory("colour refinement", n);
    // What the generic rounds would hold bounds the buffers below: per
    // vertex a record, a head, the next colour, two run ends, a scratch
    // record and a signature's representative, and in the first round the
    // order by colour.
    memory.take(saturating_add(saturating_add(positioned_graph_bytes(n, m), saturating_multiply(m, sizeof(Color))),
                               saturating_add(saturating_multiply(n, sizeof(Color)),
                                              std::max(refinement_buffer_bytes<Neighbors>(n), sorted_colors_bytes<std::uint32_t>(n)))));
    const PositionedGraph positioned = read_positioned_graph(graph);
    const auto& offsets = positioned.out_offsets;
    std::uint32_t max_degree = 0;
    for (std::size_t position = 0; position < n; ++position)
    {
        max_degree = std::max(max_degree, offsets[position + 1] - offsets[position]);
    }

    // One colour per out-edge, in the graph's compressed rows: each vertex's
    // neighbour colours are its own row, sorted.
    std::vector<Color> neighbor_colors(positioned.far_ends.size());
    const auto row_of = [&](const VertexRecord& record)
    { return Neighbors(neighbor_colors).subspan(record.row_offset, offsets[record.position + 1] - record.row_offset); };

    std::vector<Color> coloring(positioned.property_indices);
    std::vector<Color> next_coloring(n);
    std::vector<std::uint64_t> heads(n);
    std::vector<VertexRecord> records;
    records.reserve(n);
    std::vector<VertexRecord> scratch;
    std::vector<std::uint64_t> run_ends;
    {
        std::vector<std::uint64_t> order(n);
        run_ends = order_by_color(coloring, order);
        for (const auto position : order)
        {
            records.push_back(VertexRecord { 0, static_cast<std::uint32_t>(position), offsets[position] });
        }
    }
    std::vector<std::uint64_t> next_run_ends;
    next_run_ends.reserve(n);
    // Per signature of a round, what its summary entry is made of, read
    // while the records are sorted.
    struct Representative
    {
        Color color;
        std::uint32_t row_offset;
        std::uint32_t degree;
    };
    std::vector<Representative> representatives;
    representatives.reserve(n);

    HeadPacking packing;
    // Whether every row fits into its head, so that equal heads are equal rows.
    bool heads_decide = false;
    const auto compare = [&](const VertexRecord& lhs, const VertexRecord& rhs)
    {
        if (lhs.head != rhs.head)
        {
            return lhs.head < rhs.head ? std::strong_ordering::less : std::strong_ordering::greater;
        }
        if (heads_decide)
        {
            return std::strong_ordering::equal;
        }
        const auto lhs_row = row_of(lhs);
        const auto rhs_row = row_of(rhs);
        if (packing.decides(lhs_row, rhs_row))
        {
            return std::strong_ordering::equal;
        }
        return std::lexicographical_compare_three_way(lhs_row.begin(), lhs_row.end(), rhs_row.begin(), rhs_row.end());
    };
    const auto less = [&](const VertexRecord& lhs, const VertexRecord& rhs) { return compare(lhs, rhs) < 0; };

    // How many records ahead a loop over the records asks for what it will
    // read at a vertex's position: far enough to hide a cache miss.
    constexpr std::size_t prefetch_distance = 16;

    std::vector<RoundSummary<VertexSignature>> round_summaries;
    std::uint64_t last_summary_bytes = 0;
    bool changed = true;
    while (changed)
    {
        const auto round = round_summaries.size() + 1;
        memory.require_room(last_summary_bytes, round);

        packing = HeadPacking::for_colors<Neighbors>(coloring.empty() ? 0 : *std::ranges::max_element(coloring));
        heads_decide = max_degree <= packing.count;
        std::transform(positioned.far_ends.begin(), positioned.far_ends.end(), neighbor_colors.begin(), [&](std::uint32_t far_end) { return coloring[far_end]; });
        for (std::size_t position = 0; position < n; ++position)
        {
            const auto first = neighbor_colors.begin() + offsets[position];
            const auto last = neighbor_colors.begin() + offsets[position + 1];
            sort_small(first, last);
            heads[position] = packing.head(Neighbors(first, last));
        }
        // The records are in colour order, the heads in position order: the
        // reads ahead are asked for early.
        for (std::size_t k = 0; k < n; ++k)
        {
            if (k + prefetch_distance < n)
            {
                __builtin_prefetch(&heads[records[k + prefetch_distance].position]);
            }
            records[k].head = heads[records[k].position];
        }

        // Each class is sorted by the rest of the signature; the vertices of
        // one signature then lie together, and the summary's entries in the
        // order of their new colours. The summary's bytes are counted as the
        // generic rounds count them.
        next_run_ends.clear();
        representatives.clear();
        std::uint64_t num_signatures = 0;
        std::uint64_t summary_bytes = 3 * sizeof(RoundSummary<VertexSignature>) + allocation_overhead_bytes;
        std::uint64_t run_begin = 0;
        for (const auto run_end : run_ends)
        {
            const auto run = std::span(records).subspan(run_begin, run_end - run_begin);
            const Color run_color = coloring[run.front().position];
            if (run.size() >= 64 && heads_decide)
            {
                if (scratch.size() < run.size())
                {
                    scratch.resize(run.size());
                }
                radix_sort_by_head(run, scratch);
            }
            else if (run.size() > 16)
            {
                std::sort(run.begin(), run.end(), less);
            }
            else
            {
                insertion_sort(run.begin(), run.end(), less);
            }
            for (auto k = run_begin; k < run_end; ++k)
            {
                if (k == run_begin || compare(records[k - 1], records[k]) != 0)
                {
                    if (k != 0)
                    {
                        next_run_ends.push_back(k);
                    }
                    ++num_signatures;
                    const auto row = row_of(records[k]);
                    representatives.push_back(Representative { run_color, records[k].row_offset, static_cast<std::uint32_t>(row.size()) });
                    summary_bytes = saturating_add(summary_bytes, sizeof(Entry) + (row.empty() ? 0 : row.size() * sizeof(Color) + allocation_overhead_bytes));
                }
                if (k + prefetch_distance < n)
                {
                    __builtin_prefetch(&next_coloring[records[k + prefetch_distance].position], 1);
                }
                next_coloring[records[k].position] = static_cast<Color>(num_signatures - 1);
            }
            run_begin = run_end;
        }
        if (n != 0)
        {
            next_run_ends.push_back(n);
        }
        memory.take_in_round(summary_bytes, round);
        last_summary_bytes = summary_bytes;

        auto& summary = round_summaries.emplace_back();
        summary.reserve(num_signatures);
        for (std::size_t signature = 0; signature < num_signatures; ++signature)
        {
            if (signature + prefetch_distance < num_signatures)
            {
                __builtin_prefetch(&neighbor_colors[representatives[signature + prefetch_distance].row_offset]);
            }
            const auto& representative = representatives[signature];
            const auto first = neighbor_colors.begin() + representative.row_offset;
            std::vector<Color> neighbors;
            neighbors.reserve(representative.degree);
            for (auto color = first; color != first + representative.degree; ++color)
            {
                neighbors.push_back(*color);
            }
            const auto begin = signature == 0 ? 0 : next_run_ends[signature - 1];
            summary.emplace_back(VertexSignature(representative.color, std::move(neighbors)), next_run_ends[signature] - begin);
        }

        changed = next_coloring != coloring;
        std::swap(coloring, next_coloring);
        std::swap(run_ends, next_run_ends);
    }

    auto colors = sorted_colors<std::uint32_t>(coloring, [&](std::uint64_t position) { return positioned.vertices[position]; });
    return { std::move(round_summaries), std::move(colors) };
}

}
