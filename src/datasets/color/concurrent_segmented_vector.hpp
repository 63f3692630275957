#pragma once

#include "datasets/errors.hpp"
#include "foundation/segmented_vector.hpp"

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <new>
#include <type_traits>
#include <vector>

namespace talvo::datasets
{

/// An append-only array of trivially copyable records that readers use without
/// locks while one appender at a time adds to it. Segment k holds 32 << k
/// records and never moves. An append stores the record and, when it opens a
/// segment, the segment pointer and then the segment count, each with release
/// order, before it publishes the new record count with release order; a reader
/// that loaded a record count n with acquire order may read every record below n.
template<typename T>
class ConcurrentSegmentedVector
{
    static_assert(std::is_trivially_copyable_v<T> && std::is_trivially_destructible_v<T>);

public:
    static constexpr std::size_t directory_size = zub::SegmentedVector<T>::max_segment_count;

    struct Segment
    {
        T* data = nullptr;
        std::uint64_t capacity = 0;
        std::uint64_t size = 0;
    };

    ConcurrentSegmentedVector() = default;
    ConcurrentSegmentedVector(const ConcurrentSegmentedVector&) = delete;
    ConcurrentSegmentedVector& operator=(const ConcurrentSegmentedVector&) = delete;

    std::uint64_t size() const noexcept { return m_count.load(std::memory_order_acquire); }

    /// A published record: `position` must be below a count this thread loaded.
    const T& operator[](std::uint64_t position) const noexcept
    {
        const auto k = zub::SegmentGeometry::segment_of(position);
        return m_directory[k].load(std::memory_order_acquire)->data[zub::SegmentGeometry::offset_in(position, k)];
    }

    /// Appends the record that `make()` returns and gives its position. `make`
    /// runs under the append lock, so it may use storage that only appenders touch.
    template<typename Make>
    std::uint64_t append_with(Make&& make)
    {
        std::lock_guard lock(m_append_lock);
        const auto position = m_count.load(std::memory_order_relaxed);
        if (position == m_capacity)
        {
            open_segment();
        }
        const auto k = zub::SegmentGeometry::segment_of(position);
        auto* segment = m_directory[k].load(std::memory_order_relaxed);
        segment->data[zub::SegmentGeometry::offset_in(position, k)] = make();
        ++segment->size;
        m_count.store(position + 1, std::memory_order_release);
        return position;
    }

    /// Forgets every record and keeps the segments for reuse.
    void clear() noexcept
    {
        std::lock_guard lock(m_append_lock);
        for (std::uint64_t k = 0; k < m_segment_count.load(std::memory_order_acquire); ++k)
        {
            m_directory[k].load(std::memory_order_acquire)->size = 0;
        }
        m_count.store(0, std::memory_order_release);
    }

private:
    struct SegmentDeleter
    {
        void operator()(Segment* segment) const noexcept
        {
            ::operator delete(static_cast<void*>(segment->data), std::align_val_t { alignof(T) });
            delete segment;
        }
    };

    void open_segment()
    {
        const auto k = m_segment_count.load(std::memory_order_relaxed);
        if (k >= directory_size)
        {
            throw_concurrent_vector_segment_too_large();
        }
        const std::uint64_t slots = zub::SegmentGeometry::first_segment_size << k;
        m_owned.reserve(k + 1);
        std::unique_ptr<Segment, SegmentDeleter> segment(new Segment { nullptr, slots, 0 });
        segment->data = static_cast<T*>(::operator new(slots * sizeof(T), std::align_val_t { alignof(T) }));
        m_owned.push_back(std::move(segment));
        m_directory[k].store(m_owned.back().get(), std::memory_order_release);
        m_segment_count.store(k + 1, std::memory_order_release);
        m_capacity += slots;
    }

    std::vector<std::unique_ptr<Segment, SegmentDeleter>> m_owned;
    std::array<std::atomic<Segment*>, directory_size> m_directory {};
    std::atomic<std::uint64_t> m_segment_count { 0 };
    /// Records the published segments hold room for; only appenders read it.
    std::uint64_t m_capacity = 0;
    std::atomic<std::uint64_t> m_count { 0 };
    std::mutex m_append_lock;
};

}
