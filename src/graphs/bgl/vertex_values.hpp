#pragma once

#include "foundation/hash.hpp"
#include "graphs/bgl/index_graph.hpp"
#include "graphs/bgl/property_maps.hpp"

#include <boost/property_map/property_map.hpp>
#include <boost/unordered/unordered_flat_map.hpp>

#include <type_traits>
#include <vector>

namespace talvo::graphs::bgl
{

/// Per-vertex and per-edge values of the algorithms: vectors indexed by the
/// dense containers' positions, hash maps keyed by the sparse indices of the
/// dynamic graph.
template<typename T>
using IndexMap = boost::unordered_flat_map<std::uint32_t, T, zub::Hash<unsigned int>, zub::EqualTo<unsigned int>>;

template<typename G, typename T>
using IndexValues = std::conditional_t<has_dense_indices<G>, std::vector<T>, IndexMap<T>>;

/// One value per vertex, every vertex starting at `initial`; the map form
/// gets its entries in vertex order.
template<typename T, typename G>
IndexValues<G, T> make_vertex_values(const G& graph, const T& initial)
{
    if constexpr (has_dense_indices<G>)
    {
        return std::vector<T>(num_vertices(graph), initial);
    }
    else
    {
        IndexMap<T> values;
        values.reserve(num_vertices(graph));
        const auto [begin, end] = vertices(graph);
        for (auto it = begin; it != end; ++it)
        {
            values.emplace(*it, initial);
        }
        return values;
    }
}

template<typename T>
VectorPropertyMap<std::vector<T>> property_map(std::vector<T>& values) noexcept
{
    return VectorPropertyMap<std::vector<T>>(values);
}

template<typename T>
VectorPropertyMap<const std::vector<T>> property_map(const std::vector<T>& values) noexcept
{
    return VectorPropertyMap<const std::vector<T>>(values);
}

template<typename T>
HashMapPropertyMap<IndexMap<T>> property_map(IndexMap<T>& values) noexcept
{
    return HashMapPropertyMap<IndexMap<T>>(values);
}

template<typename T>
HashMapPropertyMap<const IndexMap<T>> property_map(const IndexMap<T>& values) noexcept
{
    return HashMapPropertyMap<const IndexMap<T>>(values);
}

/// The vertex index map that Boost's internal per-vertex arrays are indexed
/// by: the index itself for the dense containers, and for the dynamic graph
/// each vertex's position in the vertex order, held by this object.
template<typename G>
class DenseVertexIndex
{
public:
    explicit DenseVertexIndex(const G& graph)
    {
        if constexpr (!has_dense_indices<G>)
        {
            m_positions.reserve(num_vertices(graph));
            const auto [begin, end] = vertices(graph);
            for (auto it = begin; it != end; ++it)
            {
                m_positions.emplace(*it, static_cast<std::uint32_t>(m_positions.size()));
            }
        }
    }

    auto property_map() const
    {
        if constexpr (has_dense_indices<G>)
        {
            return boost::typed_identity_property_map<VertexIndex>();
        }
        else
        {
            return HashMapPropertyMap<const IndexMap<std::uint32_t>>(m_positions);
        }
    }

private:
    struct NoPositions
    {
    };

    [[no_unique_address]] std::conditional_t<has_dense_indices<G>, NoPositions, IndexMap<std::uint32_t>> m_positions;
};

}
