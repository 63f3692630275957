#pragma once

#include "graphs/certificates/color.hpp"
#include "graphs/certificates/working_memory.hpp"

#include <algorithm>
#include <bit>
#include <compare>
#include <cstdint>
#include <numeric>
#include <ranges>
#include <type_traits>
#include <utility>
#include <vector>

namespace talvo::graphs
{

template<typename S>
using RoundSummary = std::vector<std::pair<S, std::uint64_t>>;

/// A sort record of the refinement: an element with its neighbour range kept
/// beside it rather than looked up in every comparison, and the range's
/// first colours packed into `head` (see `HeadPacking`), which decides most
/// comparisons without reading the range.
template<typename Neighbors>
struct RefinementRecord
{
    std::uint64_t head;
    Neighbors neighbors;
    std::uint64_t element;
};

/// How the first colours of a neighbour range are packed into one number in
/// a round whose colours are at most `max_color`: each colour plus one in a
/// field of `width` bits, the first colour in the highest field, 0 for the
/// fields past the range's end; `count` fields fit into 64 bits. Heads then
/// order as the ranges' first `count` colours do lexicographically, and
/// ranges of at most `count` colours are equal when their heads are. Ranges
/// of colour tuples pack nothing (`count` 0, every head 0).
struct HeadPacking
{
    std::uint64_t width = 0;
    std::uint64_t count = 0;

    template<typename Neighbors>
    static HeadPacking for_colors(Color max_color) noexcept
    {
        if constexpr (std::is_same_v<std::remove_cvref_t<decltype(*std::ranges::begin(std::declval<const Neighbors&>()))>, Color>)
        {
            const auto width = static_cast<std::uint64_t>(std::bit_width(std::uint64_t { max_color } + 1));
            return { width, 64 / width };
        }
        else
        {
            return {};
        }
    }

    template<typename Neighbors>
    std::uint64_t head(const Neighbors& neighbors) const noexcept
    {
        std::uint64_t head = 0;
        if constexpr (std::is_same_v<std::remove_cvref_t<decltype(*std::ranges::begin(neighbors))>, Color>)
        {
            const auto taken = std::min(static_cast<std::uint64_t>(std::ranges::size(neighbors)), count);
            const auto first = std::ranges::begin(neighbors);
            for (std::uint64_t k = 0; k < taken; ++k)
            {
                head = (head << width) | (std::uint64_t { first[k] } + 1);
            }
            // The empty fields past the range's end, in one shift (below 64
            // bits, as at least one field is taken).
            if (taken != 0)
            {
                head <<= width * (count - taken);
            }
        }
        return head;
    }

    /// Whether equal heads tell that two ranges are equal.
    template<typename Neighbors>
    bool decides(const Neighbors& lhs, const Neighbors& rhs) const noexcept
    {
        return std::ranges::size(lhs) <= count && std::ranges::size(rhs) <= count;
    }
};

/// The bytes that `order_by_color` holds over N elements: the run ends
/// (grown by doubling) and the count per colour (or the stable sort's buffer).
constexpr std::uint64_t color_order_bytes(std::uint64_t num_elements)
{
    return saturating_add(saturating_multiply(num_elements, 4 * sizeof(std::uint64_t)), 1025 * sizeof(std::uint64_t) + 2 * allocation_overhead_bytes);
}

/// The bytes that `refine_until_stable` holds over N elements besides the
/// colouring it is given and the round summaries it returns: the second
/// colouring, the colour order, the sort records, the first element and
/// count of each colour, and `order_by_color`'s buffers.
template<typename Neighbors>
constexpr std::uint64_t refinement_buffer_bytes(std::uint64_t num_elements)
{
    constexpr std::uint64_t per_element = sizeof(Color) + sizeof(std::uint64_t) + sizeof(RefinementRecord<Neighbors>) + 2 * sizeof(std::uint64_t);
    return saturating_add(saturating_multiply(num_elements, per_element), saturating_add(color_order_bytes(num_elements), 5 * allocation_overhead_bytes));
}

/// The bytes that `sorted_colors` holds over N elements, its result included.
template<typename I>
constexpr std::uint64_t sorted_colors_bytes(std::uint64_t num_elements)
{
    constexpr std::uint64_t per_element = sizeof(std::uint64_t) + sizeof(std::pair<Color, I>);
    return saturating_add(saturating_multiply(num_elements, per_element), saturating_add(color_order_bytes(num_elements), 2 * allocation_overhead_bytes));
}

/// Orders the elements 0 .. N-1 by colour, keeping ascending element order
/// among equal colours, and returns where each run of one colour ends: a
/// counting sort when the colours are few enough for a count per colour, as
/// they are from the second round on.
inline std::vector<std::uint64_t> order_by_color(const std::vector<Color>& coloring, std::vector<std::uint64_t>& order)
{
    std::vector<std::uint64_t> run_ends;
    const std::size_t num_colors = coloring.empty() ? 0 : std::size_t { *std::max_element(coloring.begin(), coloring.end()) } + 1;
    if (num_colors > 2 * coloring.size() + 1024)
    {
        std::iota(order.begin(), order.end(), std::uint64_t { 0 });
        std::stable_sort(order.begin(), order.end(), [&](std::uint64_t lhs, std::uint64_t rhs) { return coloring[lhs] < coloring[rhs]; });
        for (std::size_t k = 1; k <= order.size(); ++k)
        {
            if (k == order.size() || coloring[order[k]] != coloring[order[k - 1]])
            {
                run_ends.push_back(k);
            }
        }
        return run_ends;
    }

    std::vector<std::uint64_t> starts(num_colors + 1, 0);
    for (const auto color : coloring)
    {
        ++starts[color + 1];
    }
    std::partial_sum(starts.begin(), starts.end(), starts.begin());
    for (std::size_t color = 0; color < num_colors; ++color)
    {
        if (starts[color + 1] != starts[color])
        {
            run_ends.push_back(starts[color + 1]);
        }
    }
    for (std::uint64_t element = 0; element < coloring.size(); ++element)
    {
        order[starts[coloring[element]]++] = element;
    }
    return run_ends;
}

/// Refines a colouring of the elements 0 .. N-1 (vertices or vertex tuples,
/// N = coloring.size()) until a round keeps every colour, and returns the
/// summary of every round, the last included; `coloring` ends as the final
/// colouring. An element's signature is its colour followed by its neighbour
/// colours. Each round:
///   - `prepare_round()` computes every element's neighbour colours from the
///     current colouring, which `coloring` holds for the whole round;
///   - the elements are sorted by signature, the neighbour colours being the
///     range `neighbors_of(element)` ordered lexicographically;
///   - the summary lists each distinct signature, made by `make_signature`
///     from any element that carries it,
///     with its number of elements, in ascending order, and an element's new
///     colour is its signature's position in the summary.
/// The first colouring need not be dense; every later one is, and as a
/// signature begins with the element's colour, a round that splits no class
/// keeps every colour number.
///
/// The caller has counted in `memory` the buffers of `refinement_buffer_bytes`;
/// the round summaries, which the run keeps to the end, are counted before
/// each is made: `signature_heap_bytes(element)` gives the heap bytes of the
/// signature that `make_signature(element)` makes. A summary that would not
/// fit raises `WorkingMemoryError` before it is allocated; as a round never
/// merges classes and its elements of one class have neighbour ranges of one
/// length, a round's summary takes at least the bytes of the one before, so
/// a round for which those do not fit is refused before it starts.
template<typename S, typename PrepareRound, typename NeighborsOf, typename MakeSignature, typename SignatureHeapBytes>
std::vector<RoundSummary<S>> refine_until_stable(std::vector<Color>& coloring,
                                                 PrepareRound&& prepare_round,
                                                 NeighborsOf&& neighbors_of,
                                                 MakeSignature&& make_signature,
                                                 SignatureHeapBytes&& signature_heap_bytes,
                                                 WorkingMemory& memory)
{
    using Element = std::uint64_t;
    using Record = RefinementRecord<decltype(neighbors_of(Element { 0 }))>;

    HeadPacking packing;
    const auto compare_neighbors = [&packing](const Record& lhs, const Record& rhs)
    {
        if (lhs.head != rhs.head)
        {
            return lhs.head < rhs.head ? std::strong_ordering::less : std::strong_ordering::greater;
        }
        if (packing.decides(lhs.neighbors, rhs.neighbors))
        {
            return std::strong_ordering::equal;
        }
        return std::lexicographical_compare_three_way(lhs.neighbors.begin(), lhs.neighbors.end(), rhs.neighbors.begin(), rhs.neighbors.end());
    };
    // Elements of one signature may come in any order: each gives the same
    // signature and the same new colour.
    const auto by_neighbors = [&](const Record& lhs, const Record& rhs) { return compare_neighbors(lhs, rhs) < 0; };

    std::vector<RoundSummary<S>> round_summaries;
    std::vector<Element> order(coloring.size());
    std::vector<Record> records;
    records.reserve(coloring.size());
    std::vector<Color> next_coloring(coloring.size());
    std::vector<Element> first_elements;
    first_elements.reserve(coloring.size());
    std::vector<std::uint64_t> counts;
    counts.reserve(coloring.size());

    std::uint64_t last_summary_bytes = 0;
    bool changed = true;
    while (changed)
    {
        memory.require_room(last_summary_bytes, round_summaries.size() + 1);
        prepare_round();

        // Sorted by colour first, each run of one colour is then sorted by the
        // rest of the signature.
        const auto run_ends = order_by_color(coloring, order);
        packing = HeadPacking::for_colors<decltype(neighbors_of(Element { 0 }))>(coloring.empty() ? 0 : *std::ranges::max_element(coloring));
        records.clear();
        for (const auto element : order)
        {
            const auto neighbors = neighbors_of(element);
            records.push_back(Record { packing.head(neighbors), neighbors, element });
        }

        // The summary is made once its length is known, one signature for
        // the first element of each distinct signature.
        first_elements.clear();
        counts.clear();
        std::uint64_t run_begin = 0;
        for (const auto run_end : run_ends)
        {
            std::sort(records.begin() + run_begin, records.begin() + run_end, by_neighbors);
            for (auto k = run_begin; k < run_end; ++k)
            {
                const Element element = records[k].element;
                if (k == run_begin || compare_neighbors(records[k - 1], records[k]) != 0)
                {
                    first_elements.push_back(element);
                    counts.push_back(0);
                }
                ++counts.back();
                next_coloring[element] = static_cast<Color>(first_elements.size() - 1);
            }
            run_begin = run_end;
        }

        // The summary's entries, their signatures' heap blocks and the list
        // of summaries, which grows by doubling and is copied when it grows.
        std::uint64_t summary_bytes = saturating_add(saturating_multiply(first_elements.size(), sizeof(std::pair<S, std::uint64_t>)),
                                                     3 * sizeof(RoundSummary<S>) + allocation_overhead_bytes);
        for (const auto element : first_elements)
        {
            summary_bytes = saturating_add(summary_bytes, signature_heap_bytes(element));
        }
        memory.take_in_round(summary_bytes, round_summaries.size() + 1);
        last_summary_bytes = summary_bytes;

        auto& summary = round_summaries.emplace_back();
        summary.reserve(first_elements.size());
        for (std::size_t color = 0; color < first_elements.size(); ++color)
        {
            summary.emplace_back(make_signature(first_elements[color]), counts[color]);
        }

        changed = next_coloring != coloring;
        std::swap(coloring, next_coloring);
    }
    return round_summaries;
}

/// The final colouring as (colour, name) pairs, ordered by colour, then name;
/// `name_of(element)` names element 0 .. N-1 and grows with the element.
template<typename I, typename NameOf>
std::vector<std::pair<Color, I>> sorted_colors(const std::vector<Color>& coloring, NameOf&& name_of)
{
    std::vector<std::uint64_t> order(coloring.size());
    order_by_color(coloring, order);
    std::vector<std::pair<Color, I>> colors;
    colors.reserve(coloring.size());
    for (const auto element : order)
    {
        colors.emplace_back(coloring[element], name_of(element));
    }
    return colors;
}

}
