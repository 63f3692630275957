#pragma once

#include "foundation/stop_poll.hpp"
#include "graphs/indices.hpp"

#include <cstdint>
#include <functional>
#include <limits>
#include <queue>
#include <utility>
#include <vector>

namespace talvo::datasets
{

/// The distance from every vertex to its nearest goal vertex: one Dijkstra
/// search from all goal vertices at once, walking a backward view (whose
/// out-edges are the graph's in-edges). `edge_cost` must give non-negative
/// numbers. Vertices that reach no goal keep +inf. `poll` ticks per vertex
/// taken from the frontier.
template<typename BackwardView, typename EdgeCost>
std::vector<double> goal_distances(const BackwardView& backward, const std::vector<bool>& is_goal, EdgeCost edge_cost, zub::StopPoll& poll)
{
    using Entry = std::pair<double, graphs::VertexIndex>;
    std::vector<double> distances(backward.get_num_vertices(), std::numeric_limits<double>::infinity());
    std::priority_queue<Entry, std::vector<Entry>, std::greater<Entry>> frontier;
    for (graphs::VertexIndex vertex = 0; vertex < distances.size(); ++vertex)
    {
        if (is_goal[vertex])
        {
            distances[vertex] = 0.0;
            frontier.emplace(0.0, vertex);
        }
    }
    while (!frontier.empty())
    {
        poll.tick();
        const auto [distance, vertex] = frontier.top();
        frontier.pop();
        if (distance > distances[vertex])
        {
            continue;
        }
        for (const auto edge : backward.get_out_edge_indices(vertex))
        {
            const auto predecessor = backward.get_target(edge);
            const auto through = distance + edge_cost(edge);
            if (through < distances[predecessor])
            {
                distances[predecessor] = through;
                frontier.emplace(through, predecessor);
            }
        }
    }
    return distances;
}

}
