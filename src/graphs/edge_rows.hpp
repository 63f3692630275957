#pragma once

#include "graphs/indices.hpp"

#include <atomic>
#include <cstdint>
#include <mutex>
#include <span>
#include <vector>

namespace talvo::graphs
{

/// Groups the edge indices of a graph with dense indices by one endpoint, in
/// compressed rows: the row of vertex v is `edges[offsets[v]]` up to
/// `edges[offsets[v + 1] - 1]`. A stable counting sort, so every row lists its
/// edges in ascending edge index.
template<typename EdgeRecords, typename Endpoint>
void group_edges_by_endpoint(const EdgeRecords& records,
                             std::uint64_t num_vertices,
                             Endpoint&& endpoint,
                             std::vector<EdgeIndex>& edges,
                             std::vector<std::uint32_t>& offsets)
{
    edges.assign(records.size(), 0);
    offsets.assign(num_vertices + 1, 0);
    for (const auto& record : records)
    {
        ++offsets[endpoint(record) + 1];
    }
    for (std::uint64_t vertex = 1; vertex <= num_vertices; ++vertex)
    {
        offsets[vertex] += offsets[vertex - 1];
    }
    std::vector<std::uint32_t> cursor(offsets.begin(), offsets.end() - 1);
    for (const auto& record : records)
    {
        edges[cursor[endpoint(record)]++] = record.index;
    }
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

    /// The row of `vertex`, after grouping the edges by `endpoint` if a change
    /// dropped the rows; `vertex` must be below `num_vertices`.
    template<typename EdgeRecords, typename Endpoint>
    std::span<const EdgeIndex> row(VertexIndex vertex, const EdgeRecords& records, std::uint64_t num_vertices, Endpoint&& endpoint) const
    {
        if (!m_valid.load(std::memory_order_acquire))
        {
            const std::lock_guard lock(m_mutex);
            if (!m_valid.load(std::memory_order_relaxed))
            {
                group_edges_by_endpoint(records, num_vertices, endpoint, m_edges, m_offsets);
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
