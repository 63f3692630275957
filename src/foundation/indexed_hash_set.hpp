#pragma once

#include "foundation/data.hpp"
#include "foundation/errors.hpp"
#include "foundation/index.hpp"
#include "foundation/record_image.hpp"
#include "foundation/record_position_table.hpp"
#include "foundation/segmented_buffer.hpp"
#include "foundation/segmented_vector.hpp"

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

namespace zub
{

/// The record-type independent part of `IndexedHashSet`, compiled once: the
/// slots of the stored records (the records themselves, or pointers to their
/// images in an arena) in segments that never move, and the position table.
/// What differs per record type comes in through a `StoredRecordRule`.
/// One thread may insert while others look up records stored before: the
/// list of segments is allocated whole with the first segment, and the
/// number of records is published after the record.
class IndexedRecordStore
{
public:
    IndexedRecordStore(const IndexedRecordStore&) = delete;
    IndexedRecordStore& operator=(const IndexedRecordStore&) = delete;

    /// The address of the stored record at `position` (below the size).
    const void* record_address(std::uint64_t position) const noexcept
    {
        const std::byte* slot = slot_at(position);
        return m_rule->image == nullptr ? static_cast<const void*>(slot) : *reinterpret_cast<const void* const*>(slot);
    }

protected:
    /// The largest index a store hands out, the same for every `Index<T>`.
    static constexpr std::uint32_t max_index = 0xFFFFFFFF;

    IndexedRecordStore(const IndexedRecordStore* parent, const StoredRecordRule& rule);
    ~IndexedRecordStore();

    /// The index of the stored record equal to `*record` (false), or of a new
    /// copy of it (true), written into the record as `IndexedHashSet::insert`
    /// says.
    std::pair<std::uint32_t, bool> insert(void* record);
    std::optional<std::uint32_t> find(const void* record) const;
    void clear() noexcept;

    const IndexedRecordStore* parent_store() const noexcept { return m_parent; }
    std::uint64_t stored() const noexcept { return m_size.load(std::memory_order_acquire); }
    std::uint32_t first_index() const noexcept { return m_base; }
    bool holds_index(std::uint32_t index) const noexcept { return index >= m_base && index - m_base < stored(); }
    const std::byte* segment_data(std::uint64_t segment) const noexcept { return m_segments[segment]; }

private:
    static std::uint32_t base_after(const IndexedRecordStore* parent) noexcept
    {
        return parent == nullptr ? 0 : static_cast<std::uint32_t>(parent->m_base + parent->stored());
    }

    const std::byte* slot_at(std::uint64_t position) const noexcept
    {
        const auto k = SegmentGeometry::segment_of(position);
        return m_segments[k] + SegmentGeometry::offset_in(position, k) * m_slot_size;
    }

    void append_segment();

    const IndexedRecordStore* m_parent;
    const StoredRecordRule* m_rule;
    std::size_t m_slot_size;
    std::size_t m_slot_alignment;
    std::vector<std::byte*> m_segments;
    std::uint64_t m_capacity = 0;
    std::atomic<std::uint64_t> m_size { 0 };
    SegmentedBuffer m_arena;
    std::vector<std::byte> m_scratch;
    ErasedPositionTable m_table;
    std::uint32_t m_base;
};

/// The deduplicating store of records `Data<T>`: equal records (by their
/// identifying members) get one dense index, numbered from the set's base.
/// Records of plain fixed-size members are stored by value; the others as
/// position-independent images in an arena. Stored records never move.
template<typename T>
class IndexedHashSet : private IndexedRecordStore
{
public:
    using Record = Data<T>;
    static constexpr bool stores_in_place = is_flat_record_v<Record>;
    static_assert(Index<T>::MAX == max_index);

    /// A set over a parent set continues the parent's numbering.
    explicit IndexedHashSet(const IndexedHashSet* parent = nullptr) : IndexedRecordStore(parent, stored_record_rule()) {}

    /// The index of the stored record equal to `record` (false), or of a new
    /// copy of it (true). A new record's index is written into `record`, and
    /// into the copy before it is stored. A throw leaves the set as it was.
    std::pair<Index<T>, bool> insert(Record& record)
    {
        const auto [index, inserted] = IndexedRecordStore::insert(&record);
        return { Index<T>(index), inserted };
    }

    std::optional<Index<T>> find(const Record& record) const
    {
        if (const auto index = IndexedRecordStore::find(&record))
        {
            return Index<T>(*index);
        }
        return std::nullopt;
    }

    /// Local look-up: only this set's own range [base, base + size).
    const Record& operator[](Index<T> index) const { return at(index.value); }
    const Record& at(std::uint32_t index) const
    {
        if (!holds_index(index))
        {
            throw_symbol_not_in_local_repository();
        }
        return record_at(index - first_index());
    }

    /// Whether `index` lies in this set's own range [base, base + size).
    bool holds(Index<T> index) const noexcept { return holds_index(index.value); }

    std::uint64_t size() const noexcept { return stored(); }
    std::uint32_t base() const noexcept { return first_index(); }
    const IndexedHashSet* parent() const noexcept { return static_cast<const IndexedHashSet*>(parent_store()); }

    /// Forgets every record (keeping the storage for reuse) and continues the
    /// parent's current numbering.
    void clear() noexcept { IndexedRecordStore::clear(); }

private:
    /// The erased functions of `Record`. Not inline: where the set is
    /// explicitly instantiated, the record type's hash, equality and image
    /// are compiled there only, not again in every unit that makes a set.
    static const StoredRecordRule& stored_record_rule() noexcept;

    const Record& record_at(std::uint64_t position) const noexcept
    {
        const auto k = SegmentGeometry::segment_of(position);
        const auto offset = SegmentGeometry::offset_in(position, k);
        if constexpr (stores_in_place)
        {
            return reinterpret_cast<const Record*>(segment_data(k))[offset];
        }
        else
        {
            return *static_cast<const Record*>(reinterpret_cast<const void* const*>(segment_data(k))[offset]);
        }
    }
};

template<typename T>
const StoredRecordRule& IndexedHashSet<T>::stored_record_rule() noexcept
{
    return StoredRecordRules<Data<T>, IndexedRecordStore>::rule;
}

}
