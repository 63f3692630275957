#pragma once

#include "foundation/data.hpp"
#include "foundation/errors.hpp"
#include "foundation/index.hpp"
#include "foundation/record_image.hpp"
#include "foundation/record_position_table.hpp"
#include "foundation/segmented_buffer.hpp"
#include "foundation/segmented_vector.hpp"

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <utility>
#include <vector>

namespace zub::formalism
{

/// The record-type independent part of `ConcurrentSymbolStore`, compiled
/// once per unit instead of once per symbol type: a directory of segments
/// (segment k holds 32 << k entry pointers) and a count, readable while one
/// writer appends. The writer publishes the record, its entry and a new
/// segment before the count, each with release order; readers load the count
/// and directory entries with acquire order. Records never move. What differs
/// per symbol type comes in through a `StoredRecordRule`.
class SymbolStoreCore
{
public:
    /// The header's first member points to the segment's entries.
    struct SegmentHeader
    {
        const void** entries;
        std::uint64_t capacity;
    };

    /// 32-bit symbol indices never need more than 28 segments.
    static constexpr std::size_t directory_size = 28;
    /// The index that names no symbol, the same for every `Index<S>`.
    static constexpr std::uint32_t no_index = 0xFFFFFFFF;

    inline SymbolStoreCore(std::uint64_t base, const StoredRecordRule& rule);
    SymbolStoreCore(const SymbolStoreCore&) = delete;
    SymbolStoreCore& operator=(const SymbolStoreCore&) = delete;

    std::uint64_t base() const noexcept { return m_base; }
    std::uint64_t size() const noexcept { return m_count.load(std::memory_order_acquire); }
    std::uint64_t end() const noexcept { return m_base + size(); }

    bool holds(std::uint32_t index) const noexcept { return index != no_index && m_base <= index && index < m_base + size(); }

    /// Writer-side entry access; the writer sees its own unpublished entries.
    const void* record_address(std::uint64_t position) const noexcept
    {
        const auto k = SegmentGeometry::segment_of(position);
        return m_owned_headers[k]->entries[SegmentGeometry::offset_in(position, k)];
    }

    /// Writer side: room in the look-up table for `more` records beyond those
    /// stored, so that appending them never stops to rehash the table.
    inline void reserve(std::uint64_t more);

protected:
    /// Reader-side entry access of a published position.
    const void* entry(std::uint64_t position) const noexcept
    {
        const auto k = SegmentGeometry::segment_of(position);
        const SegmentHeader* header = m_directory[k].load(std::memory_order_acquire);
        return header->entries[SegmentGeometry::offset_in(position, k)];
    }

    /// Writer side: the index of the stored record equal to `*record`, if any.
    inline std::optional<std::uint32_t> find_index(const void* record) const;
    /// Writer side: stores a copy of `*record` under the next index, writes
    /// that index into `*record` and publishes it.
    inline std::uint32_t append_record(void* record);

private:
    inline void allocate_segment(std::uint64_t k);

    const StoredRecordRule* m_rule;
    std::uint64_t m_base;
    std::array<std::atomic<SegmentHeader*>, directory_size> m_directory {};
    std::atomic<std::uint64_t> m_count { 0 };

    mutable std::mutex m_writer;
    std::vector<std::unique_ptr<const void*[]>> m_owned_entries;
    std::vector<std::unique_ptr<SegmentHeader>> m_owned_headers;
    SegmentedBuffer m_arena;
    std::vector<std::byte> m_scratch;
    ErasedPositionTable m_table;
};

/// The symbols of one type S in one repository layer (see `SymbolStoreCore`).
template<typename S>
class ConcurrentSymbolStore : public SymbolStoreCore
{
public:
    using Record = Data<S>;
    static_assert(Index<S>::MAX == no_index);

    explicit ConcurrentSymbolStore(std::uint64_t base) : SymbolStoreCore(base, StoredRecordRules<Record, SymbolStoreCore>::rule) {}

    /// Local look-up of this layer's store.
    const Record& at(std::uint32_t index) const
    {
        if (!holds(index))
        {
            throw_symbol_not_in_local_repository();
        }
        return *static_cast<const Record*>(entry(index - base()));
    }

    /// Writer side: the index of the stored record equal to `record`, if any.
    std::optional<Index<S>> find(const Record& record) const
    {
        if (const auto index = find_index(&record))
        {
            return Index<S>(*index);
        }
        return std::nullopt;
    }

    /// Writer side: stores a copy of `record` under the next index, writes that
    /// index into `record` and publishes it. The caller has checked that no
    /// equal record exists in this store or in an outer layer.
    Index<S> append(Record& record) { return Index<S>(append_record(&record)); }
};

// Defined apart from the class, not inline in it, so that the compiler calls
// them instead of copying them into every symbol type's writer.

SymbolStoreCore::SymbolStoreCore(std::uint64_t base, const StoredRecordRule& rule) :
    m_rule(&rule),
    m_base(base),
    m_table(0, ErasedPositionHash { this, rule.table }, ErasedPositionEqual { this, rule.table })
{
}

std::optional<std::uint32_t> SymbolStoreCore::find_index(const void* record) const
{
    std::lock_guard lock(m_writer);
    const auto it = m_table.find(RecordProbe { record });
    if (it == m_table.end())
    {
        return std::nullopt;
    }
    return static_cast<std::uint32_t>(m_base + *it);
}

void SymbolStoreCore::reserve(std::uint64_t more)
{
    std::lock_guard lock(m_writer);
    m_table.reserve(m_count.load(std::memory_order_relaxed) + more);
}

std::uint32_t SymbolStoreCore::append_record(void* record)
{
    std::lock_guard lock(m_writer);
    const std::uint64_t position = m_count.load(std::memory_order_relaxed);
    if (m_base + position > no_index - 1)
    {
        throw_segmented_vector_index_too_large();
    }
    const auto index = static_cast<std::uint32_t>(m_base + position);
    m_rule->set_index(record, index);
    const void* stored;
    if (m_rule->image == nullptr)
    {
        stored = m_arena.write(record, m_rule->size, m_rule->alignment);
    }
    else
    {
        const auto image = m_rule->image(record, m_scratch);
        stored = m_arena.write(image.data(), image.size(), m_rule->alignment);
    }

    const auto k = SegmentGeometry::segment_of(position);
    if (k == m_owned_headers.size())
    {
        allocate_segment(k);
    }
    SegmentHeader* header = m_owned_headers[k].get();
    header->entries[SegmentGeometry::offset_in(position, k)] = stored;
    // The table reads the entry while it rehashes, so the entry is written
    // first; a failed insertion leaves the count, and so every reader, as before.
    m_table.insert(static_cast<std::uint32_t>(position));
    if (m_directory[k].load(std::memory_order_relaxed) == nullptr)
    {
        m_directory[k].store(header, std::memory_order_release);
    }
    m_count.store(position + 1, std::memory_order_release);
    return index;
}

void SymbolStoreCore::allocate_segment(std::uint64_t k)
{
    const std::uint64_t capacity = SegmentGeometry::first_segment_size << k;
    m_owned_entries.reserve(k + 1);
    m_owned_headers.reserve(k + 1);
    m_owned_entries.push_back(std::make_unique<const void*[]>(capacity));
    m_owned_headers.push_back(std::make_unique<SegmentHeader>(SegmentHeader { m_owned_entries.back().get(), capacity }));
}

}
