/*
 * Splits the vertices of an object graph into ever finer colour classes until a round changes
 * nothing. The adjacency is laid out once; each round then reads it to build a signature per
 * vertex, which the repository maps to the next colour. Results are comparable only between graphs
 * refined with the same repository.
 */
#include "equivalence/color_refinement.hpp"

#include <boost/unordered/unordered_flat_set.hpp>

#include <algorithm>
#include <numeric>
#include <utility>

namespace talvo::datasets
{

namespace
{
/// Neighbours of each vertex with the label of the edge, in compressed rows.
struct LabelledAdjacency
{
    std::vector<std::uint32_t> offsets;
    std::vector<std::pair<std::uint32_t, std::uint32_t>> neighbours;  ///< (label, vertex)

    // Counting sort with two entries per argument, one in the row of either end. One argument
    // between vertices 0 and 2 of three gives counts 0, 1, 0, 1 and offsets 0, 1, 1, 2, so row 1
    // is empty.
    explicit LabelledAdjacency(const ObjectGraph& graph) : offsets(graph.colors.size() + 1, 0), neighbours(2 * graph.arguments.size())
    {
        for (const auto& argument : graph.arguments)
        {
            ++offsets[argument.atom + 1];
            ++offsets[argument.object + 1];
        }
        std::partial_sum(offsets.begin(), offsets.end(), offsets.begin());
        // The fill advances a copy, since `offsets` must keep the row starts.
        auto cursor = offsets;
        for (const auto& argument : graph.arguments)
        {
            neighbours[cursor[argument.atom]++] = { argument.position, argument.object };
            neighbours[cursor[argument.object]++] = { argument.position, argument.atom };
        }
    }
};

std::size_t count_classes(const std::vector<std::uint32_t>& colors) { return boost::unordered_flat_set<std::uint32_t>(colors.begin(), colors.end()).size(); }
}

RefinedColoring refine_colors(const ObjectGraph& graph, ColorRepository& repository)
{
    const LabelledAdjacency adjacency(graph);
    auto colors = graph.colors;
    auto num_classes = count_classes(colors);
    std::vector<std::uint32_t> next(colors.size());
    std::vector<std::pair<std::uint32_t, std::uint32_t>> pairs;
    std::vector<std::uint32_t> signature;
    while (true)
    {
        for (std::uint32_t vertex = 0; vertex < colors.size(); ++vertex)
        {
            pairs.clear();
            for (auto k = adjacency.offsets[vertex]; k < adjacency.offsets[vertex + 1]; ++k)
            {
                pairs.emplace_back(adjacency.neighbours[k].first, colors[adjacency.neighbours[k].second]);
            }
            // Makes the signature independent of the order of the arguments.
            std::ranges::sort(pairs);
            // Starting with the vertex's own colour keeps separated classes apart, which the class
            // count test below relies on.
            signature.assign(1, colors[vertex]);
            for (const auto& [label, color] : pairs)
            {
                signature.push_back(label);
                signature.push_back(color);
            }
            // Written to `next` so that the whole round reads the previous round's colours.
            next[vertex] = repository.get_or_create_color(signature);
        }
        std::swap(colors, next);
        // A round refines the previous colouring, so an equal number of
        // classes means that it split none.
        const auto refined_classes = count_classes(colors);
        if (refined_classes == num_classes)
        {
            break;
        }
        num_classes = refined_classes;
    }
    // Sorts a copy, because `colors` stays indexed by vertex.
    auto certificate = colors;
    std::ranges::sort(certificate);
    return RefinedColoring { std::move(colors), std::move(certificate) };
}

}
