/*
 * Copies byte blocks into a chain of segments, filling one at a time from a current segment and an
 * offset in it. Each write first makes room for the worst-case padding, then aligns the real
 * address and copies. Segments after the current one are unused, so a reset only rewinds the
 * counters and later writes fill the same memory again.
 */
#pragma once

#include "foundation/byte_segment.hpp"
#include "foundation/errors.hpp"

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

namespace zub
{

/// An append-only arena of geometrically growing byte segments. Copies it
/// hands out are aligned, never move and are released together with it.
class SegmentedBuffer
{
public:
    using Segment = ByteSegment;

    static constexpr std::uint64_t initial_segment_size = 1024;
    static constexpr std::uint64_t max_request = std::uint64_t { 1 } << 62;

    void* write(const void* data, std::uint64_t size, std::uint64_t alignment)
    {
        if (data == nullptr)
        {
            throw_segmented_buffer_null_data();
        }
        if (!std::has_single_bit(alignment))
        {
            throw_segmented_buffer_bad_alignment();
        }
        // The bound is 2^64 - alignment, so size + alignment - 1 below cannot wrap.
        if (size > ~std::uint64_t { 0 } - alignment + 1)
        {
            throw_segmented_buffer_size_too_large();
        }
        const std::uint64_t needed = size + alignment - 1;
        make_room(needed);
        auto& segment = m_segments[m_current];
        const auto address = reinterpret_cast<std::uintptr_t>(segment.data.get()) + m_offset;
        // Aligns the address itself, not the offset: with alignment 8 and an address ending at
        // remainder 3, the padding is 5.
        const std::uint64_t padding = alignment >= 2 ? (alignment - address % alignment) % alignment : 0;
        const std::uint64_t start = m_offset + padding;
        std::byte* target = segment.data.get() + start;
        if (size != 0)
        {
            std::memcpy(target, data, size);
        }
        m_bytes_written += (start - m_offset) + size;
        m_offset = start + size;
        segment.used = m_offset;
        return target;
    }

    /// Forgets every copy but keeps the segments for later writes.
    void reset() noexcept
    {
        for (auto& segment : m_segments)
        {
            segment.used = 0;
        }
        m_current = 0;
        m_offset = 0;
        m_bytes_written = 0;
    }

    std::uint64_t bytes_written() const noexcept { return m_bytes_written; }
    std::uint64_t bytes_allocated() const noexcept { return m_bytes_allocated; }
    const std::vector<Segment>& segments() const noexcept { return m_segments; }

private:
    void make_room(std::uint64_t needed)
    {
        if (needed > max_request || m_next_segment_size > max_request)
        {
            throw_segmented_buffer_size_too_large();
        }
        if (m_current < m_segments.size() && m_segments[m_current].capacity - m_offset >= needed)
        {
            return;
        }
        // After a reset, later segments may still be there. One too small is skipped and stays
        // unused until the next reset.
        for (std::size_t later = m_segments.empty() ? 0 : m_current + 1; later < m_segments.size(); ++later)
        {
            if (m_segments[later].capacity >= needed)
            {
                m_current = later;
                m_offset = 0;
                return;
            }
        }
        // Doubling makes the first segment 2048 bytes for a small request; a following need of
        // 5000 rounds to 8192 and gets 16384. The limit checked above keeps the result at 2^63 or
        // less.
        const std::uint64_t rounded = std::bit_ceil(std::max<std::uint64_t>(needed, 1));
        const std::uint64_t capacity = 2 * std::max(rounded, m_next_segment_size);
        // Steps that can throw come before the counters change, so a failed allocation leaves the
        // current position as it was.
        m_segments.reserve(m_segments.size() + 1);
        m_segments.push_back(ByteSegment::make(capacity, 0));
        m_next_segment_size = capacity;
        m_bytes_allocated += capacity;
        m_current = m_segments.size() - 1;
        m_offset = 0;
    }

    std::uint64_t m_next_segment_size = initial_segment_size;
    std::vector<Segment> m_segments;
    std::uint64_t m_current = 0;
    std::uint64_t m_offset = 0;
    std::uint64_t m_bytes_written = 0;
    std::uint64_t m_bytes_allocated = 0;
};

}
