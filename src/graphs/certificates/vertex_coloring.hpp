#pragma once

#include "foundation/checked_lookup.hpp"
#include "foundation/hash.hpp"
#include "graphs/certificates/color.hpp"

#include <boost/unordered/unordered_flat_map.hpp>

#include <cstddef>
#include <cstdint>
#include <vector>

namespace talvo::graphs
{

/// Colours of the vertices 0 .. n-1, read and written with bounds checks.
class DenseVertexColoring
{
public:
    explicit DenseVertexColoring(std::size_t num_vertices) : m_colors(num_vertices, 0) {}

    Color& at(std::uint32_t vertex) { return m_colors.at(vertex); }
    Color at(std::uint32_t vertex) const { return m_colors.at(vertex); }

private:
    std::vector<Color> m_colors;
};

/// Colours of vertices whose indices may have gaps; a vertex that was not
/// given a colour at construction is a failed look-up.
class SparseVertexColoring
{
public:
    explicit SparseVertexColoring(const std::vector<std::uint32_t>& vertices)
    {
        m_colors.reserve(vertices.size());
        for (const auto vertex : vertices)
        {
            m_colors.emplace(vertex, 0);
        }
    }

    Color& at(std::uint32_t vertex) { return zub::checked_at(m_colors, vertex); }
    Color at(std::uint32_t vertex) const { return zub::checked_at(m_colors, vertex); }

private:
    boost::unordered_flat_map<std::uint32_t, Color, zub::Hash<std::uint32_t>> m_colors;
};

}
