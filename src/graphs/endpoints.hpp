#pragma once

#include "graphs/indices.hpp"

#include <ranges>
#include <vector>

namespace talvo::graphs
{

/// One endpoint of each listed edge, in list order: the successors or
/// predecessors of a vertex, one entry per edge.
template<typename EdgeIndices, typename Endpoint>
std::vector<VertexIndex> collect_endpoints(const EdgeIndices& edges, Endpoint&& endpoint)
{
    std::vector<VertexIndex> endpoints;
    endpoints.reserve(std::ranges::size(edges));
    for (const auto edge : edges)
    {
        endpoints.push_back(endpoint(edge));
    }
    return endpoints;
}

}
