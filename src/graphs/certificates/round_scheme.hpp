#pragma once

#include "graphs/certificates/color.hpp"

#include <algorithm>
#include <cstdint>
#include <tuple>
#include <utility>
#include <vector>

namespace talvo::graphs
{

/// One element (vertex or vertex tuple) of a refinement round with the
/// signature it shows in that round.
template<typename S, typename I>
struct WorkingRecord
{
    I index;
    S signature;
};

/// Finishes a refinement round: sorts the records by (signature, index),
/// appends the round's summary (each distinct signature with its number of
/// records, in ascending order) and hands every record's new colour to
/// `set_color(index, colour)`. New colours are the summary positions, because
/// `table` is emptied first and met in sorted order. The signatures are moved
/// into the table.
template<typename S, typename I, typename Table, typename SetColor>
void summarize_and_recolor(std::vector<WorkingRecord<S, I>>& records,
                           std::vector<std::vector<std::pair<S, std::uint64_t>>>& round_summaries,
                           Table& table,
                           SetColor&& set_color)
{
    std::sort(records.begin(),
              records.end(),
              [](const auto& lhs, const auto& rhs) { return std::tie(lhs.signature, lhs.index) < std::tie(rhs.signature, rhs.index); });

    auto& summary = round_summaries.emplace_back();
    for (const auto& record : records)
    {
        if (summary.empty() || !(summary.back().first == record.signature))
        {
            summary.emplace_back(record.signature, 1);
        }
        else
        {
            ++summary.back().second;
        }
    }

    table.clear();
    for (auto& record : records)
    {
        set_color(record.index, table.get_or_insert_color(std::move(record.signature)));
    }
}

/// The final colouring as (colour, index) pairs, ordered by colour, then index.
template<typename I, typename Indices, typename ColorOf>
std::vector<std::pair<Color, I>> sorted_colors(const Indices& indices, ColorOf&& color_of)
{
    std::vector<std::pair<Color, I>> colors;
    colors.reserve(indices.size());
    for (const auto index : indices)
    {
        colors.emplace_back(color_of(index), index);
    }
    std::sort(colors.begin(), colors.end());
    return colors;
}

}
