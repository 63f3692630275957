#pragma once

#include "foundation/errors.hpp"
#include "foundation/formalism/relation_binding.hpp"
#include "foundation/hash.hpp"
#include "foundation/segmented_vector.hpp"

#include <boost/unordered/unordered_flat_map.hpp>

#include <array>
#include <atomic>
#include <bit>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <algorithm>
#include <span>
#include <vector>

namespace zub::formalism
{

/// Row arithmetic of a relation's row table: row segment s holds 16 << s
/// rows; the segment headers are published in groups, group g holding the
/// 2^g headers of segments 2^g - 1 .. 2^(g+1) - 2.
struct RowGeometry
{
    static constexpr std::uint64_t segment_of(std::uint64_t row) noexcept { return 63 - std::countl_zero((row >> 4) + 1); }
    static constexpr std::uint64_t offset_in(std::uint64_t row, std::uint64_t segment) noexcept { return row - 16 * ((std::uint64_t { 1 } << segment) - 1); }
    static constexpr std::uint64_t group_of(std::uint64_t segment) noexcept { return 63 - std::countl_zero(segment + 1); }
    static constexpr std::uint64_t entry_in_group(std::uint64_t segment, std::uint64_t group) noexcept
    {
        return segment + 1 - (std::uint64_t { 1 } << group);
    }
};

/// The rows of one relation in one layer: rows [base, base + count), each
/// `width` object indices.
struct RowStore
{
    struct SegmentHeader
    {
        const std::uint32_t* words;
    };

    /// Groups 0..4 hold the headers of row segments 0..30, enough for 2^32 rows.
    static constexpr std::size_t group_count = 5;

    std::uint64_t base;
    std::array<std::atomic<SegmentHeader*>, group_count> groups {};
    std::uint32_t width;
    std::atomic<std::uint64_t> count { 0 };

    RowStore(std::uint64_t base_, std::uint32_t width_) : base(base_), width(width_) {}

    bool holds(std::uint32_t row) const noexcept { return base <= row && row < base + count.load(std::memory_order_acquire); }

    std::span<const std::uint32_t> row(std::uint32_t number) const noexcept
    {
        const std::uint64_t d = number - base;
        const auto s = RowGeometry::segment_of(d);
        const auto g = RowGeometry::group_of(s);
        const SegmentHeader* group = groups[g].load(std::memory_order_acquire);
        const auto* words = group[RowGeometry::entry_in_group(s, g)].words;
        return { words == nullptr ? nullptr : words + std::uint64_t { width } * RowGeometry::offset_in(d, s), width };
    }
};

/// The relation-type independent part of `ConcurrentRelationStore`, compiled
/// once per unit instead of once per relation type: a relation directory
/// (segment k holds 32 << k entries, each the row store of one relation or
/// null), read with acquire loads while one writer appends rows.
class RelationStoreCore
{
public:
    struct SegmentHeader
    {
        std::atomic<const RowStore*>* entries;
    };

    static constexpr std::size_t directory_size = 28;
    /// The relation or row number that names none, the same for every binding index.
    static constexpr std::uint32_t half_max = 0xFFFFFFFF;

    RelationStoreCore() = default;
    RelationStoreCore(const RelationStoreCore&) = delete;
    RelationStoreCore& operator=(const RelationStoreCore&) = delete;

    /// The row store of relation `relation` in this layer, or null.
    const RowStore* rows_of(std::uint32_t relation) const noexcept
    {
        const auto k = SegmentGeometry::segment_of(relation);
        const SegmentHeader* header = m_directory[k].load(std::memory_order_acquire);
        if (header == nullptr)
        {
            return nullptr;
        }
        return header->entries[SegmentGeometry::offset_in(relation, k)].load(std::memory_order_acquire);
    }

    /// Writer side: room in the look-up table for `more` rows beyond those
    /// stored, of any relations, so that appending them never stops to
    /// rehash the table.
    inline void reserve(std::uint64_t more);

protected:
    /// Whether this layer holds row `row` of relation `relation`.
    bool contains_row(std::uint32_t relation, std::uint32_t row) const noexcept
    {
        const RowStore* rows = rows_of(relation);
        return rows != nullptr && rows->holds(row);
    }

    /// Local look-up of a row in this layer.
    std::span<const std::uint32_t> row_of(std::uint32_t relation, std::uint32_t row) const
    {
        const RowStore* rows = relation == half_max ? nullptr : rows_of(relation);
        if (rows == nullptr || !rows->holds(row))
        {
            throw_binding_not_in_local_repository();
        }
        return rows->row(row);
    }

    /// Writer side: the row number of `objects` in `relation`, if stored.
    inline std::optional<std::uint32_t> find_row(std::uint32_t relation, std::span<const std::uint32_t> objects) const;
    /// Writer side: appends the row and publishes it; its row number.
    inline std::uint32_t append_row(std::uint32_t relation, std::span<const std::uint32_t> objects, std::uint64_t base_if_new);

private:
    struct Key
    {
        std::uint32_t relation;
        std::vector<std::uint32_t> objects;
        friend bool operator==(const Key&, const Key&) = default;
    };

    struct KeyHash
    {
        std::size_t operator()(const Key& key) const noexcept
        {
            std::uint64_t seed = hash_words(key.objects);
            hash_combine(seed, key.relation);
            return seed;
        }
    };

    struct OwnedRows
    {
        std::array<std::unique_ptr<RowStore::SegmentHeader[]>, RowStore::group_count> groups;
        std::vector<std::unique_ptr<std::uint32_t[]>> words;
    };

    inline RowStore* writable_rows(std::uint32_t relation, std::uint64_t base, std::uint32_t width);

    std::array<std::atomic<SegmentHeader*>, directory_size> m_directory {};

    mutable std::mutex m_writer;
    std::vector<std::unique_ptr<std::atomic<const RowStore*>[]>> m_owned_entries;
    std::vector<std::unique_ptr<SegmentHeader>> m_owned_headers;
    std::vector<std::unique_ptr<RowStore>> m_owned_stores;
    boost::unordered_flat_map<const RowStore*, OwnedRows> m_owned;
    boost::unordered_flat_map<Key, std::uint32_t, KeyHash> m_rows;
};

/// The bindings of relation B in one layer (see `RelationStoreCore`).
template<typename B, typename ObjectTag>
class ConcurrentRelationStore : public RelationStoreCore
{
public:
    using BindingIndex = Index<RelationBinding<B, ObjectTag>>;
    static_assert(BindingIndex::half_max == half_max);

    bool contains(BindingIndex binding) const noexcept { return binding.is_binding() && contains_row(binding.get_relation(), binding.get_row()); }

    /// Local look-up of a binding's row in this layer.
    std::span<const std::uint32_t> row(BindingIndex binding) const { return row_of(binding.get_relation(), binding.get_row()); }

    /// Writer side: the binding of `objects` to `relation` in this layer, if stored.
    std::optional<BindingIndex> find(std::uint32_t relation, std::span<const std::uint32_t> objects) const
    {
        if (const auto row = find_row(relation, objects))
        {
            return BindingIndex(relation, *row);
        }
        return std::nullopt;
    }

    /// Writer side: appends the row and publishes it. A relation's first row in
    /// this layer creates its row store with the given base (the first row
    /// number after the outer layers' rows of the relation).
    BindingIndex append(std::uint32_t relation, std::span<const std::uint32_t> objects, std::uint64_t base_if_new)
    {
        return BindingIndex(relation, append_row(relation, objects, base_if_new));
    }
};

// Defined apart from the class, not inline in it, so that the compiler calls
// them instead of copying them into every relation type's writer.

std::optional<std::uint32_t> RelationStoreCore::find_row(std::uint32_t relation, std::span<const std::uint32_t> objects) const
{
    std::lock_guard lock(m_writer);
    const auto it = m_rows.find(Key { relation, std::vector<std::uint32_t>(objects.begin(), objects.end()) });
    if (it == m_rows.end())
    {
        return std::nullopt;
    }
    return it->second;
}

void RelationStoreCore::reserve(std::uint64_t more)
{
    std::lock_guard lock(m_writer);
    m_rows.reserve(m_rows.size() + more);
}

std::uint32_t RelationStoreCore::append_row(std::uint32_t relation, std::span<const std::uint32_t> objects, std::uint64_t base_if_new)
{
    std::lock_guard lock(m_writer);
    RowStore* rows = writable_rows(relation, base_if_new, static_cast<std::uint32_t>(objects.size()));
    if (objects.size() != rows->width)
    {
        throw_binding_width_mismatch();
    }
    const std::uint64_t d = rows->count.load(std::memory_order_relaxed);
    if (rows->base + d >= half_max)
    {
        throw_segmented_vector_index_too_large();
    }
    const auto s = RowGeometry::segment_of(d);
    const auto g = RowGeometry::group_of(s);
    auto& owned = m_owned[rows];
    if (owned.groups[g] == nullptr)
    {
        owned.groups[g] = std::make_unique<RowStore::SegmentHeader[]>(std::size_t { 1 } << g);
    }
    auto& header = owned.groups[g][RowGeometry::entry_in_group(s, g)];
    if (header.words == nullptr && rows->width != 0)
    {
        owned.words.push_back(std::make_unique<std::uint32_t[]>((std::uint64_t { 16 } << s) * rows->width));
        header.words = owned.words.back().get();
    }
    if (rows->width != 0)
    {
        std::copy(objects.begin(), objects.end(), const_cast<std::uint32_t*>(header.words) + rows->width * RowGeometry::offset_in(d, s));
    }
    const auto row_number = static_cast<std::uint32_t>(rows->base + d);
    m_rows.emplace(Key { relation, std::vector<std::uint32_t>(objects.begin(), objects.end()) }, row_number);
    if (rows->groups[g].load(std::memory_order_relaxed) == nullptr)
    {
        rows->groups[g].store(owned.groups[g].get(), std::memory_order_release);
    }
    rows->count.store(d + 1, std::memory_order_release);
    return row_number;
}

RowStore* RelationStoreCore::writable_rows(std::uint32_t relation, std::uint64_t base, std::uint32_t width)
{
    if (relation == half_max)
    {
        throw_binding_without_relation();
    }
    const auto k = SegmentGeometry::segment_of(relation);
    SegmentHeader* header = m_directory[k].load(std::memory_order_relaxed);
    if (header == nullptr)
    {
        const std::uint64_t capacity = SegmentGeometry::first_segment_size << k;
        m_owned_entries.push_back(std::make_unique<std::atomic<const RowStore*>[]>(capacity));
        m_owned_headers.push_back(std::make_unique<SegmentHeader>(SegmentHeader { m_owned_entries.back().get() }));
        header = m_owned_headers.back().get();
        m_directory[k].store(header, std::memory_order_release);
    }
    auto& entry = header->entries[SegmentGeometry::offset_in(relation, k)];
    if (const RowStore* existing = entry.load(std::memory_order_relaxed))
    {
        return const_cast<RowStore*>(existing);
    }
    m_owned_stores.push_back(std::make_unique<RowStore>(base, width));
    RowStore* rows = m_owned_stores.back().get();
    m_owned.emplace(rows, OwnedRows {});
    entry.store(rows, std::memory_order_release);
    return rows;
}

}
