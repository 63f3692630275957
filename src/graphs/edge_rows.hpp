#pragma once

#include "graphs/indices.hpp"

#include <atomic>
#include <cstdint>
#include <mutex>
#include <span>
#include <vector>

namespace talvo::graphs
{

/// Groups the edge indices of a graph with dense indices by one endpoint
/// (`endpoints[e]` for edge e), in compressed rows: the row of vertex v is
/// `edges[offsets[v]]` up to `edges[offsets[v + 1] - 1]`. A stable counting
/// sort, so every row lists its edges in ascending edge index.
inline void group_edges_by_endpoint(std::span<const VertexIndex> endpoints,
                                    std::uint64_t num_vertices,
                                    std::vector<EdgeIndex>& edges,
                                    std::vector<std::uint32_t>& offsets)
{
    edges.assign(endpoints.size(), 0);
    // The rows' starts are counted one slot further on, so that placing the
    // edges moves each start to its row's end, the next row's start.
    offsets.assign(num_vertices + 2, 0);
    for (const auto endpoint : endpoints)
    {
        ++offsets[endpoint + 2];
    }
    for (std::uint64_t vertex = 2; vertex <= num_vertices; ++vertex)
    {
        offsets[vertex] += offsets[vertex - 1];
    }
    for (EdgeIndex edge = 0; edge < endpoints.size(); ++edge)
    {
        edges[offsets[endpoints[edge] + 1]++] = edge;
    }
    offsets.pop_back();
}

/// Edge rows of a growing graph, computed on the first read after a change.
/// Keeping one list per vertex up to date on every added edge costs more
/// (scattered writes, many small growing vectors) than one counting sort when
/// the rows are read. Reads may run concurrently; changes may not run
/// concurrently with anything, as for any container.
class CachedEdgeRows
{
public:
    CachedEdgeRows() = default;
    CachedEdgeRows(const CachedEdgeRows&) = delete;
    CachedEdgeRows& operator=(const CachedEdgeRows&) = delete;

    /// Drops the rows; the owner calls it on every change of its edges or
    /// vertex count.
    void invalidate() noexcept { m_valid.store(false, std::memory_order_relaxed); }

    /// The row of `vertex`, after grouping the edges by their `endpoints` if
    /// a change dropped the rows; `vertex` must be below `num_vertices`.
    std::span<const EdgeIndex> row(VertexIndex vertex, std::span<const VertexIndex> endpoints, std::uint64_t num_vertices) const
    {
        if (!m_valid.load(std::memory_order_acquire))
        {
            const std::lock_guard lock(m_mutex);
            if (!m_valid.load(std::memory_order_relaxed))
            {
                group_edges_by_endpoint(endpoints, num_vertices, m_edges, m_offsets);
                m_valid.store(true, std::memory_order_release);
            }
        }
        return std::span<const EdgeIndex>(m_edges).subspan(m_offsets[vertex], m_offsets[vertex + 1] - m_offsets[vertex]);
    }

private:
    mutable std::mutex m_mutex;
    mutable std::atomic<bool> m_valid = false;
    mutable std::vector<EdgeIndex> m_edges;
    mutable std::vector<std::uint32_t> m_offsets;
};

}
