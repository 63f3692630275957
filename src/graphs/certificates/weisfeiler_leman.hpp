#pragma once

#include "foundation/hash.hpp"
#include "graphs/certificates/color_table.hpp"
#include "graphs/certificates/graph_read_access.hpp"
#include "graphs/certificates/positioned_graph.hpp"
#include "graphs/certificates/round_scheme.hpp"
#include "graphs/certificates/value_hash.hpp"
#include "graphs/certificates/weisfeiler_leman_certificate.hpp"
#include "graphs/certificates/working_memory.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <compare>
#include <span>
#include <tuple>
#include <utility>
#include <vector>

namespace talvo::graphs::weisfeiler_leman
{

/// What a K-tuple of vertices looks like before any refinement: the property
/// indices of its vertices, which of its positions hold the same vertex and
/// which are joined by an edge (both in row-major order over position pairs).
template<std::size_t K>
struct AtomicType
{
    std::array<std::uint32_t, K> vertex_properties {};
    std::array<std::uint8_t, K * K> equalities {};
    std::array<std::uint8_t, K * K> adjacencies {};

    auto identifying_members() const { return std::tie(vertex_properties, equalities, adjacencies); }
};

/// n^K, or the largest 64-bit value when that does not fit.
template<std::size_t K>
constexpr std::uint64_t saturating_power(std::uint64_t n)
{
    std::uint64_t result = 1;
    for (std::size_t i = 0; i < K; ++i)
    {
        if (__builtin_mul_overflow(result, n, &result))
        {
            return UINT64_MAX;
        }
    }
    return result;
}

/// The bytes that a run over n vertices holds besides its round summaries,
/// at the largest of its three stages: the neighbour entries (n arrays per
/// tuple) and the colouring live throughout, beside first the adjacency
/// matrix and the atomic-type table (at most one type per tuple, in a table
/// that grows by doubling and holds its old slots while it grows), then the
/// refinement's buffers, then the sorted output.
template<std::size_t K>
constexpr std::uint64_t fixed_working_memory_bytes(std::uint64_t n)
{
    using Entry = std::array<Color, K>;
    using TableSlot = std::pair<AtomicType<K>, Color>;
    const std::uint64_t num_tuples = saturating_power<K>(n);
    const std::uint64_t throughout = saturating_add(saturating_multiply(saturating_multiply(num_tuples, n), sizeof(Entry)),
                                                    saturating_multiply(num_tuples, sizeof(Color)) + 2 * allocation_overhead_bytes);
    const std::uint64_t initial_stage = saturating_add(saturating_multiply(n, n), saturating_multiply(num_tuples, 4 * (sizeof(TableSlot) + 1)));
    const std::uint64_t refinement_stage = refinement_buffer_bytes<std::span<const Entry>>(num_tuples);
    const std::uint64_t output_stage = sorted_colors_bytes<std::uint64_t>(num_tuples);
    return saturating_add(throughout, std::max({ initial_stage, refinement_stage, output_stage }));
}

/// The name of a K-dimensional run in working-memory messages.
template<std::size_t K>
const std::string& refinement_name()
{
    static const std::string name = fmt::format("{}-dimensional Weisfeiler-Leman refinement", K);
    return name;
}

/// Visits every K-tuple of positions in ascending tuple index
/// p0 + p1*n + ... + pK-1*n^(K-1), i.e. with position 0 changing fastest.
template<std::size_t K, typename Visit>
void for_each_tuple(std::uint32_t n, Visit&& visit)
{
    if (n == 0)
    {
        return;
    }
    std::array<std::uint32_t, K> positions {};
    const std::uint64_t num_tuples = saturating_power<K>(n);
    for (std::uint64_t tuple = 0; tuple < num_tuples; ++tuple)
    {
        visit(tuple, positions);
        for (std::size_t i = 0; i < K && ++positions[i] == n; ++i)
        {
            positions[i] = 0;
        }
    }
}

/// Colours every tuple by its atomic type, the types numbered by first
/// occurrence in ascending tuple index.
template<std::size_t K>
std::vector<Color> compute_initial_coloring(const PositionedGraph& graph)
{
    const auto n = static_cast<std::uint32_t>(graph.num_vertices());

    std::vector<std::uint8_t> adjacency(std::size_t { n } * n, 0);
    for (std::uint32_t position = 0; position < n; ++position)
    {
        for (const auto far_end : graph.far_ends_of(position))
        {
            adjacency.at(std::size_t { position } * n + far_end) = 1;
        }
    }

    ColorTable<AtomicType<K>, ValueHash<AtomicType<K>>, zub::EqualTo<AtomicType<K>>> table;
    std::vector<Color> coloring;
    coloring.reserve(saturating_power<K>(n));
    for_each_tuple<K>(n,
                      [&](std::uint64_t, const std::array<std::uint32_t, K>& tuple)
                      {
                          AtomicType<K> type;
                          for (std::size_t i = 0; i < K; ++i)
                          {
                              type.vertex_properties[i] = graph.property_indices[tuple[i]];
                              for (std::size_t j = 0; j < K; ++j)
                              {
                                  type.equalities[i * K + j] = tuple[i] == tuple[j];
                                  type.adjacencies[i * K + j] = adjacency[std::size_t { tuple[i] } * n + tuple[j]];
                              }
                          }
                          coloring.push_back(table.get_or_insert_color(type));
                      });
    return coloring;
}

/// Folklore K-dimensional Weisfeiler-Leman refinement over ordered K-tuples of
/// vertices, from their atomic types until a round keeps every colour; every
/// round, the last included, leaves its summary. A tuple's signature lists,
/// for every vertex w, the colours of the K tuples that put w into one of its
/// positions, sorted; every array stands in it K times, once per pass over
/// the vertices, so the list holds K*n arrays. The result
/// depends on the vertex numbering and on the order in which the properties
/// were first stored. Working memory grows with n^(K+1) and, through the
/// round summaries (K*n arrays per distinct signature of every round), with
/// the number of rounds: every part is counted before it is allocated, and a
/// run that cannot have it raises `WorkingMemoryError` (a `std::bad_alloc`)
/// before it starts or before the round that would not fit.
template<std::size_t K, typename G>
Certificate<K> compute_certificate(const G& graph)
{
    using Entry = std::array<Color, K>;

    const auto n = static_cast<std::uint32_t>(graph.get_num_vertices());
    WorkingMemory memory(refinement_name<K>(), n);
    memory.take(saturating_add(positioned_graph_bytes(n, GraphReadAccess<G>::num_edges(graph)), fixed_working_memory_bytes<K>(n)));
    const PositionedGraph positioned = read_positioned_graph(graph);

    std::array<std::uint64_t, K> place_values {};
    for (std::size_t i = 0; i < K; ++i)
    {
        place_values[i] = i == 0 ? 1 : place_values[i - 1] * n;
    }

    // Tuple t's neighbour entries, one per vertex and sorted, at t*n .. t*n+n-1.
    // The signature lists each of them K times, once per pass over the
    // vertices; the copies of an entry stand together once sorted, so lists
    // with K copies order and compare like these lists with one.
    std::vector<Entry> neighbor_entries(saturating_power<K>(n) * n);
    const auto entries_of = [&](std::uint64_t tuple) { return std::span<const Entry>(neighbor_entries).subspan(tuple * n, n); };

    std::vector<Color> coloring = compute_initial_coloring<K>(positioned);
    auto round_summaries = refine_until_stable<Signature<K>>(
        coloring,
        [&]
        {
            for_each_tuple<K>(n,
                              [&](std::uint64_t tuple, const std::array<std::uint32_t, K>& positions)
                              {
                                  const auto entries = neighbor_entries.begin() + tuple * n;
                                  for (std::uint32_t w = 0; w < n; ++w)
                                  {
                                      for (std::size_t j = 0; j < K; ++j)
                                      {
                                          entries[w][j] = coloring[tuple - positions[j] * place_values[j] + w * place_values[j]];
                                      }
                                  }
                                  std::sort(entries, entries + n);
                              });
        },
        entries_of,
        [&](std::uint64_t tuple)
        {
            Signature<K> signature;
            signature.color = coloring[tuple];
            signature.neighbor_colors.reserve(K * n);
            for (const auto& entry : entries_of(tuple))
            {
                signature.neighbor_colors.insert(signature.neighbor_colors.end(), K, entry);
            }
            return signature;
        },
        [&](std::uint64_t) { return K * n * sizeof(Entry) + allocation_overhead_bytes; },
        memory);

    auto colors = sorted_colors<std::uint64_t>(coloring, [](std::uint64_t tuple) { return tuple; });
    return { std::move(round_summaries), std::move(colors) };
}

}
