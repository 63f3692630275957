#pragma once

#include "datasets/color/concurrent_segmented_vector.hpp"
#include "datasets/errors.hpp"

#include <boost/unordered/unordered_flat_set.hpp>
#include <tbb/spin_rw_mutex.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <optional>

namespace talvo::datasets
{

inline constexpr std::size_t color_cache_line = 128;

/// An interning table that many threads may look up and add to at once. Each
/// record is stored once, in an append-only record storage read without
/// locks; the index over it is split into 128 shards of record positions, each
/// guarded by a spin reader-writer lock (shared for look-ups, exclusive for
/// inserts and clears), and a record's shard is chosen from its hash. A table
/// may continue a parent table: look-ups see the parent's records first and
/// this table's indices start where the parent's ended.
///
/// `Layout` says what is stored: `Record` (the stored form), `Key` (what
/// callers look up), `hash` of both forms alike, `equal(key, record)`, and
/// `store(key)`, which turns a key into a record and runs under the storage's
/// append lock, together with `clear()` of whatever `store` keeps.
template<typename Layout>
class alignas(color_cache_line) ConcurrentIndexedHashSet
{
public:
    using Record = typename Layout::Record;
    using Key = typename Layout::Key;
    static constexpr std::size_t shard_count = 128;

    explicit ConcurrentIndexedHashSet(const ConcurrentIndexedHashSet* parent = nullptr) : m_parent(parent)
    {
        for (auto& shard : m_shards)
        {
            shard.positions = PositionSet(0, RecordHash { &m_records }, RecordEqual { &m_records });
        }
        clear();
    }

    ConcurrentIndexedHashSet(const ConcurrentIndexedHashSet&) = delete;
    ConcurrentIndexedHashSet& operator=(const ConcurrentIndexedHashSet&) = delete;

    /// The index of the record equal to `key` in this table or a parent, if any.
    std::optional<std::uint32_t> find(const Key& key) const { return find(key, Layout::hash(key)); }

    /// The index of the record equal to `key`, stored in this table if no
    /// table of the chain has one.
    std::uint32_t get_or_create(const Key& key)
    {
        const auto hash = Layout::hash(key);
        if (const auto found = find(key, hash))
        {
            return *found;
        }
        auto& shard = shard_of(hash);
        typename tbb::spin_rw_mutex::scoped_lock lock(shard.lock, /*write=*/true);
        if (const auto it = shard.positions.find(key); it != shard.positions.end())
        {
            return index_of(*it);
        }
        if (m_base + m_records.size() > std::numeric_limits<std::uint32_t>::max())
        {
            throw_concurrent_set_index_too_large();
        }
        const auto position = static_cast<std::uint32_t>(m_records.append_with([&] { return m_layout.store(key); }));
        shard.positions.insert(position);
        return index_of(position);
    }

    /// The record of a published index of this table (not of a parent).
    const Record& operator[](std::uint32_t index) const noexcept { return m_records[index - m_base]; }

    /// Records of this table, not counting the parents'.
    std::uint64_t size() const noexcept { return m_records.size(); }
    /// The first index of this table.
    std::uint64_t base() const noexcept { return m_base; }

    /// Forgets this table's records, keeping its memory for reuse, and
    /// continues the parent's numbering from where it stands now.
    void clear()
    {
        for (auto& shard : m_shards)
        {
            typename tbb::spin_rw_mutex::scoped_lock lock(shard.lock, /*write=*/true);
            shard.positions.clear();
        }
        m_records.clear();
        m_layout.clear();
        m_base = m_parent ? m_parent->base() + m_parent->size() : 0;
    }

    const Layout& layout() const noexcept { return m_layout; }

private:
    using Storage = ConcurrentSegmentedVector<Record>;

    struct RecordHash
    {
        using is_transparent = void;
        const Storage* records;

        std::size_t operator()(std::uint32_t position) const noexcept { return Layout::hash((*records)[position]); }
        std::size_t operator()(const Key& key) const noexcept { return Layout::hash(key); }
    };

    struct RecordEqual
    {
        using is_transparent = void;
        const Storage* records;

        bool operator()(std::uint32_t lhs, std::uint32_t rhs) const noexcept { return lhs == rhs; }
        bool operator()(const Key& key, std::uint32_t position) const noexcept { return Layout::equal(key, (*records)[position]); }
        bool operator()(std::uint32_t position, const Key& key) const noexcept { return Layout::equal(key, (*records)[position]); }
    };

    using PositionSet = boost::unordered_flat_set<std::uint32_t, RecordHash, RecordEqual>;

    struct alignas(color_cache_line) Shard
    {
        mutable tbb::spin_rw_mutex lock;
        PositionSet positions { 0, RecordHash { nullptr }, RecordEqual { nullptr } };
    };

    /// The shard rule of a sharded flat hash set with 2^7 submaps.
    Shard& shard_of(std::uint64_t hash) noexcept { return m_shards[((hash >> 8) ^ (hash >> 16) ^ (hash >> 24)) & (shard_count - 1)]; }
    const Shard& shard_of(std::uint64_t hash) const noexcept { return m_shards[((hash >> 8) ^ (hash >> 16) ^ (hash >> 24)) & (shard_count - 1)]; }

    std::uint32_t index_of(std::uint32_t position) const noexcept { return static_cast<std::uint32_t>(m_base + position); }

    std::optional<std::uint32_t> find(const Key& key, std::uint64_t hash) const
    {
        if (m_parent)
        {
            if (const auto found = m_parent->find(key, hash))
            {
                return found;
            }
        }
        const auto& shard = shard_of(hash);
        typename tbb::spin_rw_mutex::scoped_lock lock(shard.lock, /*write=*/false);
        if (const auto it = shard.positions.find(key); it != shard.positions.end())
        {
            return index_of(*it);
        }
        return std::nullopt;
    }

    const ConcurrentIndexedHashSet* m_parent;
    Layout m_layout;
    Storage m_records;
    std::array<Shard, shard_count> m_shards;
    std::uint64_t m_base = 0;
};

}
