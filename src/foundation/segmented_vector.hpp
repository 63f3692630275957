#pragma once

#include "foundation/errors.hpp"

#include <bit>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <new>
#include <utility>
#include <vector>

namespace zub
{

/// Position arithmetic shared by every segmented store: segment k holds
/// 32 << k slots and starts at position 32 * (2^k - 1).
struct SegmentGeometry
{
    static constexpr std::uint64_t first_segment_size = 32;

    static constexpr std::uint64_t segment_of(std::uint64_t position) noexcept
    {
        return 63 - std::countl_zero((position >> 5) + 1);
    }

    static constexpr std::uint64_t offset_in(std::uint64_t position, std::uint64_t segment) noexcept
    {
        return position + first_segment_size - (first_segment_size << segment);
    }
};

/// A growable array whose elements never move: growth appends a new segment
/// (twice the size of the previous one) and keeps the earlier ones in place,
/// so references and dense positions stay valid for the vector's lifetime.
template<typename T>
class SegmentedVector
{
public:
    struct Segment
    {
        T* data = nullptr;
        std::uint64_t capacity = 0;
        std::uint64_t size = 0;
    };

    static constexpr std::uint64_t max_segment_count = 59;
    static constexpr std::uint64_t max_segment_number = 55;

    SegmentedVector() = default;
    SegmentedVector(const SegmentedVector&) = delete;
    SegmentedVector& operator=(const SegmentedVector&) = delete;

    SegmentedVector(SegmentedVector&& other) noexcept :
        m_segments(std::move(other.m_segments)),
        m_capacity(std::exchange(other.m_capacity, 0)),
        m_size(std::exchange(other.m_size, 0))
    {
        other.m_segments.clear();
    }

    SegmentedVector& operator=(SegmentedVector&& other) noexcept
    {
        if (this != &other)
        {
            release();
            m_segments = std::move(other.m_segments);
            other.m_segments.clear();
            m_capacity = std::exchange(other.m_capacity, 0);
            m_size = std::exchange(other.m_size, 0);
        }
        return *this;
    }

    ~SegmentedVector() { release(); }

    void ensure_capacity(std::uint64_t wanted)
    {
        while (m_capacity < wanted)
        {
            append_segment();
        }
    }

    template<typename... Args>
    T& emplace_back(Args&&... args)
    {
        const auto position = m_size;
        if (position == std::numeric_limits<std::uint64_t>::max())
        {
            throw_segmented_vector_size_too_large();
        }
        ensure_capacity(position + 1);
        const auto k = SegmentGeometry::segment_of(position);
        auto& segment = m_segments[k];
        T* element = ::new (static_cast<void*>(segment.data + SegmentGeometry::offset_in(position, k))) T(std::forward<Args>(args)...);
        ++segment.size;
        m_size = position + 1;
        return *element;
    }

    /// Appends the element that `construct()` returns at the next position,
    /// refusing positions above `max_index`. The callback runs after the slot
    /// is reserved, so it may record the position inside the element.
    template<typename Construct>
    std::uint64_t append_with_limit(std::uint64_t max_index, Construct&& construct)
    {
        const auto position = m_size;
        if (position == std::numeric_limits<std::uint64_t>::max() || position > max_index)
        {
            throw_segmented_vector_index_too_large();
        }
        ensure_capacity(position + 1);
        emplace_back(construct());
        return position;
    }

    T& operator[](std::uint64_t position) noexcept { return *slot(position); }
    const T& operator[](std::uint64_t position) const noexcept { return *slot(position); }

    std::uint64_t size() const noexcept { return m_size; }
    std::uint64_t capacity() const noexcept { return m_capacity; }
    bool empty() const noexcept { return m_size == 0; }
    const std::vector<Segment>& segments() const noexcept { return m_segments; }

    /// Allocates the list of segment descriptors for every segment the
    /// vector can have, so that growth never moves it: from then on one
    /// thread may append while others read elements stored before (each is
    /// read through its segment's descriptor, which later appends leave as
    /// it was). Throws `std::bad_alloc` and leaves the vector as it was.
    void reserve_segment_list() { m_segments.reserve(max_segment_count); }

    /// Destroys the elements but keeps every segment for reuse.
    void clear() noexcept
    {
        for (auto& segment : m_segments)
        {
            destroy_elements(segment);
        }
        m_size = 0;
    }

private:
    T* slot(std::uint64_t position) const noexcept
    {
        const auto k = SegmentGeometry::segment_of(position);
        return m_segments[k].data + SegmentGeometry::offset_in(position, k);
    }

    void append_segment()
    {
        const std::uint64_t k = m_segments.size();
        if (k >= max_segment_count)
        {
            throw_segmented_vector_segment_too_large();
        }
        const std::uint64_t slots = SegmentGeometry::first_segment_size << k;
        if (k > max_segment_number || m_capacity + slots < m_capacity
            || slots > std::numeric_limits<std::uint64_t>::max() / sizeof(T))
        {
            throw_segmented_vector_segment_too_large();
        }
        // Grow the descriptor array first: if that throws, nothing is allocated.
        m_segments.reserve(k + 1);
        auto* data = static_cast<T*>(::operator new(slots * sizeof(T), std::align_val_t { alignof(T) }));
        m_segments.push_back(Segment { data, slots, 0 });
        m_capacity += slots;
    }

    static void destroy_elements(Segment& segment) noexcept
    {
        for (std::uint64_t i = 0; i < segment.size; ++i)
        {
            segment.data[i].~T();
        }
        segment.size = 0;
    }

    void release() noexcept
    {
        for (auto& segment : m_segments)
        {
            destroy_elements(segment);
            ::operator delete(static_cast<void*>(segment.data), std::align_val_t { alignof(T) });
        }
        m_segments.clear();
        m_capacity = 0;
        m_size = 0;
    }

    std::vector<Segment> m_segments;
    std::uint64_t m_capacity = 0;
    std::uint64_t m_size = 0;
};

}
