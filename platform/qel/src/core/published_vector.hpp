#pragma once

#include "foundation/segmented_vector.hpp"

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <new>
#include <stdexcept>
#include <utility>

namespace qel::core
{
/// An append-only array whose elements never move, read from any thread
/// without a lock while one thread at a time appends (the owner serializes
/// appends). Segment k holds 32 << k elements. An append constructs the
/// element and, where it opens a segment, publishes the segment before it
/// publishes the new size with release order: a reader that loaded a size n
/// with acquire order, or learned a position below n from the appender
/// through a lock, may read every element below n. Elements are never
/// changed once appended.
template<typename T>
class PublishedVector
{
public:
    PublishedVector() = default;
    PublishedVector(const PublishedVector&) = delete;
    PublishedVector& operator=(const PublishedVector&) = delete;

    ~PublishedVector()
    {
        const auto size = m_size.load(std::memory_order_relaxed);
        for (std::uint32_t position = 0; position < size; ++position)
            slot(position)->~T();
        for (std::size_t k = 0; k < num_segments; ++k)
            if (auto* segment = m_segments[k].load(std::memory_order_relaxed))
                ::operator delete(static_cast<void*>(segment), std::align_val_t { alignof(T) });
    }

    std::uint32_t size() const noexcept { return m_size.load(std::memory_order_acquire); }

    /// A published element: `position` is below a size this thread knows.
    const T& operator[](std::uint32_t position) const noexcept { return *slot(position); }

    /// Appender side: makes room for the element at the next position,
    /// publishing nothing. Once it returned, an `emplace_back` whose
    /// construction cannot throw cannot throw either, so that an appender
    /// that grows this array and another table together may make room in
    /// both before it appends to either.
    void make_room_for_next()
    {
        const auto position = m_size.load(std::memory_order_relaxed);
        if (position == std::numeric_limits<std::uint32_t>::max())
            throw std::length_error("a task table is full");
        const auto k = zub::SegmentGeometry::segment_of(position);
        if (m_segments[k].load(std::memory_order_relaxed) == nullptr)
        {
            const auto capacity = zub::SegmentGeometry::first_segment_size << k;
            m_segments[k].store(static_cast<T*>(::operator new(capacity * sizeof(T), std::align_val_t { alignof(T) })), std::memory_order_release);
        }
    }

    /// Appender side: constructs the element at the next position and
    /// publishes it. Where making room or construction throws, nothing is
    /// published.
    template<typename... Args>
    const T& emplace_back(Args&&... args)
    {
        make_room_for_next();
        const auto position = m_size.load(std::memory_order_relaxed);
        auto* element = ::new (static_cast<void*>(slot(position))) T(std::forward<Args>(args)...);
        m_size.store(position + 1, std::memory_order_release);
        return *element;
    }

private:
    /// Segments 0 .. 27 hold more than 2^32 elements.
    static constexpr std::size_t num_segments = 28;

    T* slot(std::uint32_t position) const noexcept
    {
        const auto k = zub::SegmentGeometry::segment_of(position);
        return m_segments[k].load(std::memory_order_acquire) + zub::SegmentGeometry::offset_in(position, k);
    }

    std::array<std::atomic<T*>, num_segments> m_segments {};
    std::atomic<std::uint32_t> m_size { 0 };
};
}
