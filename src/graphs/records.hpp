#pragma once

#include "graphs/indices.hpp"

namespace talvo::graphs
{

/// The vertex record of every graph container. It names its property by the
/// position in its graph's vertex property store and reaches it through the
/// graph, which re-points its records whenever it is moved.
template<typename G, typename P>
struct Vertex
{
    const G* graph;
    VertexIndex index;
    std::uint32_t property_index;

    decltype(auto) get_property() const { return graph->get_vertex_properties()[property_index]; }
};

/// The edge record of every graph container.
template<typename G, typename P>
struct Edge
{
    const G* graph;
    EdgeIndex index;
    VertexIndex source;
    VertexIndex target;
    std::uint32_t property_index;

    decltype(auto) get_property() const { return graph->get_edge_properties()[property_index]; }
};

/// Points every record of a range at `graph`; the containers call it after a
/// move, when the records still name the moved-from object.
template<typename Records, typename G>
void repoint_records(Records&& records, const G* graph)
{
    for (auto& record : records)
    {
        record.graph = graph;
    }
}

}
