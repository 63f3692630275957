#pragma once

#include "graphs/certificates/color_refinement_certificate.hpp"
#include "graphs/certificates/color_table.hpp"
#include "graphs/certificates/graph_read_access.hpp"
#include "graphs/certificates/round_scheme.hpp"
#include "graphs/certificates/value_hash.hpp"

#include <algorithm>
#include <cstdint>
#include <utility>
#include <vector>

namespace talvo::graphs::color_refinement
{

/// Refines vertex colours, starting from the vertices' property indices, by
/// the sorted colours at the far ends of their out-edges until a round keeps
/// every colour; every round, the last included, leaves its summary. The
/// result depends on the vertex numbering and on the order in which the
/// properties were first stored.
template<typename G>
Certificate<typename GraphReadAccess<G>::VertexProperty> compute_certificate(const G& graph)
{
    using Access = GraphReadAccess<G>;
    using P = typename Access::VertexProperty;
    using Record = WorkingRecord<VertexSignature, std::uint32_t>;

    const std::vector<std::uint32_t> vertices = Access::sorted_vertex_indices(graph);

    auto coloring = Access::make_coloring(graph, vertices);
    for (const auto vertex : vertices)
    {
        coloring.at(vertex) = Access::property_index(graph, vertex);
    }

    std::vector<typename Certificate<P>::RoundSummary> round_summaries;
    std::vector<Record> records;
    records.reserve(vertices.size());
    std::vector<Color> neighbor_colors;
    auto next_coloring = Access::make_coloring(graph, vertices);
    ColorTable<VertexSignature, ValueHash<VertexSignature>> table;

    bool changed = true;
    while (changed)
    {
        records.clear();
        for (const auto vertex : vertices)
        {
            neighbor_colors.clear();
            neighbor_colors.reserve(Access::out_degree(graph, vertex));
            Access::for_each_far_end(graph, vertex, [&](std::uint32_t far_end) { neighbor_colors.push_back(coloring.at(far_end)); });
            std::sort(neighbor_colors.begin(), neighbor_colors.end());
            records.push_back(Record { vertex, { coloring.at(vertex), neighbor_colors } });
        }

        summarize_and_recolor(records, round_summaries, table, [&](std::uint32_t vertex, Color color) { next_coloring.at(vertex) = color; });

        changed = std::any_of(vertices.begin(), vertices.end(), [&](std::uint32_t vertex) { return next_coloring.at(vertex) != coloring.at(vertex); });
        std::swap(coloring, next_coloring);
    }

    auto colors = sorted_colors<std::uint32_t>(vertices, [&](std::uint32_t vertex) { return coloring.at(vertex); });
    return Certificate<P>(std::move(round_summaries), std::move(colors));
}

}
