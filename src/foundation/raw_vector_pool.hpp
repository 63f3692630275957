#pragma once

#include "foundation/errors.hpp"
#include "foundation/geometric_byte_storage.hpp"
#include "foundation/hash.hpp"
#include "foundation/segmented_vector.hpp"

#include <boost/unordered/unordered_flat_set.hpp>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <span>

namespace zub
{

/// Keeps every distinct vector of 32-bit words once. A stored vector is its
/// length word followed by its words; its index is its dense position.
/// Stored vectors never move: one thread may insert while others read
/// vectors stored before (`operator[]`, `words`); `size` and `insert` are
/// the inserting thread's.
class RawVectorPool
{
public:
    explicit RawVectorPool(std::uint64_t unit = 1);
    ~RawVectorPool();
    RawVectorPool(const RawVectorPool&) = delete;
    RawVectorPool& operator=(const RawVectorPool&) = delete;

    /// The index of the stored vector equal to the `length` words at `data`,
    /// storing a copy when there is none. Throws for null `data` with a
    /// nonzero length and for a length beyond 32 bits; a throw leaves the
    /// pool as it was.
    std::uint32_t insert(const std::uint32_t* data, std::uint64_t length);

    /// The stored vector's length word; its words follow it.
    const std::uint32_t* operator[](std::uint32_t index) const noexcept { return m_store[index]; }

    std::span<const std::uint32_t> words(std::uint32_t index) const noexcept
    {
        const std::uint32_t* record = m_store[index];
        return { record + 1, record[0] };
    }

    std::uint64_t size() const noexcept { return m_store.size(); }

    /// Forgets every vector; the next one gets index 0 again.
    void clear() noexcept;

private:
    const std::uint32_t* store_words(std::span<const std::uint32_t> words);

    struct PositionHash
    {
        using is_transparent = void;
        const RawVectorPool* pool;
        std::size_t operator()(std::uint32_t position) const noexcept { return hash_words(pool->words(position)); }
        std::size_t operator()(std::span<const std::uint32_t> probe) const noexcept { return hash_words(probe); }
    };

    struct PositionEqual
    {
        using is_transparent = void;
        const RawVectorPool* pool;
        bool operator()(std::uint32_t lhs, std::uint32_t rhs) const noexcept { return lhs == rhs; }
        bool operator()(std::span<const std::uint32_t> probe, std::uint32_t position) const noexcept
        {
            return std::ranges::equal(probe, pool->words(position));
        }
        bool operator()(std::uint32_t position, std::span<const std::uint32_t> probe) const noexcept { return (*this)(probe, position); }
    };

    GeometricByteStorage m_bytes;
    SegmentedVector<const std::uint32_t*> m_store;
    boost::unordered_flat_set<std::uint32_t, PositionHash, PositionEqual> m_table;
};

}
