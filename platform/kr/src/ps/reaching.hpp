#pragma once

// What the searches' proof graphs say of each vertex: whether a path of the
// graph leads from it to one of the vertices a search is after.

#include <cstdint>
#include <vector>

namespace talvo::kr::ps
{

/// Which vertices reach a vertex marked in `reaches` (one entry a vertex) by
/// the edges, each read through its `source` and `target`; marked vertices
/// reach themselves. Iterative, linear in vertices and edges.
template<typename Edges>
std::vector<bool> reaching(std::vector<bool> reaches, const Edges& edges)
{
    std::vector<std::vector<std::uint32_t>> predecessors(reaches.size());
    for (const auto& edge : edges)
    {
        predecessors[edge.target].push_back(edge.source);
    }
    std::vector<std::uint32_t> frontier;
    for (std::uint32_t vertex = 0; vertex < reaches.size(); ++vertex)
    {
        if (reaches[vertex])
        {
            frontier.push_back(vertex);
        }
    }
    while (!frontier.empty())
    {
        const auto vertex = frontier.back();
        frontier.pop_back();
        for (const auto predecessor : predecessors[vertex])
        {
            if (!reaches[predecessor])
            {
                reaches[predecessor] = true;
                frontier.push_back(predecessor);
            }
        }
    }
    return reaches;
}

}
