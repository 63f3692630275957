#pragma once

#include "foundation/trivial_vector.hpp"
#include "graphs/indices.hpp"

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <span>

namespace talvo::graphs
{

/// The out-edge rows of a graph whose edges are numbered source-major: row v
/// holds the edges `offsets[v]` to `offsets[v + 1] - 1`. No edge stores its
/// source; it is found from the offsets, starting from the source of the
/// block of `block_size` edges that holds the edge (one number per block),
/// which leaves a search over the few rows that block spans.
///
/// Rows are opened in ascending order while edges are appended; until
/// `close`, the offsets end with the start of the last opened row, which
/// reaches to the last edge.
class CompressedOutRows
{
public:
    static constexpr std::uint32_t block_size = 16;
    /// Rows a look-up walks through rather than bisects.
    static constexpr std::ptrdiff_t linear_rows = 8;

    CompressedOutRows() { m_offsets.push_back(0); }

    /// Leaves `other` without rows, as a new object.
    CompressedOutRows(CompressedOutRows&& other) :
        m_offsets(std::move(other.m_offsets)),
        m_block_sources(std::move(other.m_block_sources))
    {
        other.m_offsets.push_back(0);
    }

    /// Every row's start, then the number of edges, once closed.
    std::span<const std::uint32_t> get_offsets() const noexcept { return m_offsets; }

    /// Whether a row after `source` is opened already: edges of `source` then
    /// came out of order.
    bool is_passed(VertexIndex source) const noexcept { return source + std::size_t { 1 } < m_offsets.size(); }

    /// Opens the rows up to `source`, which (and every row skipped) starts at
    /// edge `num_edges`; `source` must not be passed.
    void open(VertexIndex source, std::uint64_t num_edges) { m_offsets.resize(source + std::size_t { 1 }, static_cast<std::uint32_t>(num_edges)); }

    /// Room to note edges up to `end` without another growth.
    void make_room(std::uint64_t end) { m_block_sources.make_room((end + block_size - 1) / block_size); }

    /// Notes that the edges `first` to `end - 1`, appended after every edge
    /// noted so far, start at the open row `source`; `make_room(end)` made room.
    void note_edges(VertexIndex source, std::uint64_t first, std::uint64_t end) noexcept
    {
        for (auto block = (first + block_size - 1) / block_size; block * block_size < end; ++block)
        {
            m_block_sources.push_back(source);
        }
    }

    /// Ends the rows after `num_vertices` rows and `num_edges` edges.
    void close(std::uint64_t num_vertices, std::uint64_t num_edges) { m_offsets.resize(num_vertices + 1, static_cast<std::uint32_t>(num_edges)); }

    std::uint32_t row_start(VertexIndex vertex) const noexcept { return m_offsets[vertex]; }
    std::uint32_t row_end(VertexIndex vertex) const noexcept { return m_offsets[vertex + 1]; }

    /// The source of a noted edge. Walks through a vertex's out-edges ask
    /// for the same source in turn: the last one found is tried first.
    VertexIndex source(EdgeIndex edge) const noexcept
    {
        const auto* offsets = m_offsets.data();
        const auto last_found = m_last_found.load(std::memory_order_relaxed);
        if (last_found + std::size_t { 1 } < m_offsets.size() && offsets[last_found] <= edge && edge < offsets[last_found + 1])
        {
            return last_found;
        }
        const auto found = search(edge);
        m_last_found.store(found, std::memory_order_relaxed);
        return found;
    }

    /// Gives back the resident memory past the rows (see `TrivialVector::trim`).
    void trim() noexcept
    {
        m_offsets.trim();
        m_block_sources.trim();
    }

    /// Leaves no rows and no edges; the memory stays for a refill.
    void clear() noexcept
    {
        m_offsets.resize(1, 0);
        m_offsets[0] = 0;
        m_block_sources.resize(0, 0);
    }

private:
    VertexIndex search(EdgeIndex edge) const noexcept
    {
        const auto block = edge / block_size;
        const auto* offsets = m_offsets.data();
        const auto* end = offsets + m_block_sources[block] + 1;
        const auto* last = block + 1 < m_block_sources.size() ? offsets + m_block_sources[block + 1] + 1 : offsets + m_offsets.size();
        // The block spans a few rows unless many of them are empty.
        if (last - end > linear_rows)
        {
            end = std::upper_bound(end, last, edge);
        }
        else
        {
            while (end != last && *end <= edge)
            {
                ++end;
            }
        }
        return static_cast<VertexIndex>(end - offsets - 1);
    }

    zub::TrivialVector<std::uint32_t> m_offsets;
    /// The source of every `block_size`-th edge.
    zub::TrivialVector<VertexIndex> m_block_sources;
    /// Checked against the offsets before use, so any value is safe, and
    /// concurrent readers may overwrite each other's.
    mutable std::atomic<VertexIndex> m_last_found = 0;
};

}
