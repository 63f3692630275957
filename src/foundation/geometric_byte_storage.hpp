/*
 * Hands out raw byte ranges from a list of segments, moving a cursor forward past each segment
 * that lacks room and adding a new one when none is left. A range gets no alignment padding and
 * cannot be freed singly; it stays valid until the storage is cleared or destroyed.
 */
#pragma once

#include "foundation/byte_segment.hpp"
#include "foundation/errors.hpp"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace zub
{

/// An append-only byte store whose segments grow geometrically (segment k is
/// nominally unit * 2^(k + 10) bytes). Bytes handed out never move.
class GeometricByteStorage
{
public:
    using Segment = ByteSegment;

    explicit GeometricByteStorage(std::uint64_t unit) : m_unit(unit)
    {
        // The result is dropped: the call only makes an oversized unit throw here. A zero unit
        // passes and throws at the first allocation.
        if (unit != 0)
        {
            nominal_size(0);
        }
    }

    std::byte* allocate(std::uint64_t n)
    {
        for (; m_current < m_segments.size(); ++m_current)
        {
            auto& segment = m_segments[m_current];
            if (segment.capacity - segment.used >= n)
            {
                std::byte* bytes = segment.data.get() + segment.used;
                segment.used += n;
                return bytes;
            }
        }
        const auto capacity = next_segment_size(n);
        m_segments.reserve(m_segments.size() + 1);
        m_segments.push_back(ByteSegment::make(capacity, n));
        m_current = m_segments.size() - 1;
        return m_segments.back().data.get();
    }

    const std::vector<Segment>& segments() const noexcept { return m_segments; }

    /// Releases every segment: the storage is empty again.
    void clear() noexcept
    {
        m_segments.clear();
        m_current = 0;
    }

private:
    std::uint64_t nominal_size(std::uint64_t k) const
    {
        // Keeps m_unit << k below 2^54, so that the further shift by 10 fits in 64 bits.
        if (k >= 54 || m_unit > ((std::uint64_t { 1 } << 54) - 1) >> k)
        {
            throw_byte_storage_segment_too_large();
        }
        return m_unit << (k + 10);
    }

    std::uint64_t next_segment_size(std::uint64_t n) const
    {
        constexpr std::uint64_t huge = std::uint64_t { 1 } << 63;
        std::uint64_t size = nominal_size(m_segments.size());
        if (size == 0)
        {
            throw_byte_storage_zero_segments();
        }
        // An earlier large request may have outgrown the nominal sizes: with unit 1, a first
        // request of 5000 makes a segment of 8192, so the next starts from 16384, not 2048.
        if (!m_segments.empty() && m_segments.back().capacity >= size)
        {
            const auto last = m_segments.back().capacity;
            if (last >= huge)
            {
                return std::max(last, n);
            }
            size = 2 * last;
        }
        while (size < n)
        {
            // Doubling 2^63 would wrap to zero and the loop would never end.
            if (size >= huge)
            {
                return n;
            }
            size *= 2;
        }
        return size;
    }

    std::vector<Segment> m_segments;
    std::uint64_t m_unit;
    std::uint64_t m_current = 0;
};

}
