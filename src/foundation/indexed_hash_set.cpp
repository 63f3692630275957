/*
 * Stores each distinct record once and numbers it as base plus position. An insertion probes the
 * position table and, on a miss, fills the next slot, adding a segment when the slots run out. The
 * base is read from the parent only at construction and on clearing, so a parent that grows while
 * this store holds records would hand out the same indices again.
 */
#include "foundation/indexed_hash_set.hpp"

#include "foundation/table_rollback.hpp"

#include <cstring>
#include <limits>
#include <new>

namespace zub
{

// Without an image function a slot holds the record's own bytes; with one it holds a pointer into
// the arena. The table's functors keep the address of this store.
IndexedRecordStore::IndexedRecordStore(const IndexedRecordStore* parent, const StoredRecordRule& rule) :
    m_parent(parent),
    m_rule(&rule),
    m_slot_size(rule.image == nullptr ? rule.size : sizeof(const void*)),
    m_slot_alignment(rule.image == nullptr ? rule.alignment : alignof(const void*)),
    m_table(0, ErasedPositionHash { this, rule.table }, ErasedPositionEqual { this, rule.table }),
    m_base(base_after(parent))
{
}

IndexedRecordStore::~IndexedRecordStore()
{
    // Segments are raw memory, so no record destructor runs; the alignment must match the one used
    // to allocate them.
    for (std::byte* segment : m_segments)
    {
        ::operator delete(static_cast<void*>(segment), std::align_val_t { m_slot_alignment });
    }
}

std::pair<std::uint32_t, bool> IndexedRecordStore::insert(void* record)
{
    const auto [position, inserted] = find_or_insert_position(
        m_table,
        RecordProbe { record },
        [&]
        {
            const std::uint64_t next = m_size.load(std::memory_order_relaxed);
            if (next > std::uint64_t { max_index } - m_base)
            {
                throw_segmented_vector_index_too_large();
            }
            // Capacity counts the slots of all segments and survives clearing, so a refilled store
            // uses its old segments first.
            while (m_capacity <= next)
            {
                append_segment();
            }
            // The index is set before the bytes are copied, so that the stored copy carries it
            // too.
            m_rule->set_index(record, static_cast<std::uint32_t>(m_base + next));
            auto* slot = const_cast<std::byte*>(slot_at(next));
            if (m_rule->image == nullptr)
            {
                std::memcpy(slot, record, m_rule->size);
            }
            else
            {
                const auto image = m_rule->image(record, m_scratch);
                const void* stored = m_arena.write(image.data(), image.size(), m_rule->alignment);
                std::memcpy(slot, &stored, sizeof(stored));
            }
            // Released after the slot is written, so a reader that sees the new size also sees the
            // whole record.
            m_size.store(next + 1, std::memory_order_release);
            return static_cast<std::uint32_t>(next);
        });
    const auto index = static_cast<std::uint32_t>(m_base + position);
    if (inserted)
    {
        m_rule->set_index(record, index);
    }
    return { index, inserted };
}

std::optional<std::uint32_t> IndexedRecordStore::find(const void* record) const
{
    const auto it = m_table.find(RecordProbe { record });
    if (it == m_table.end())
    {
        return std::nullopt;
    }
    return static_cast<std::uint32_t>(m_base + *it);
}

void IndexedRecordStore::clear() noexcept
{
    m_table.clear();
    m_size.store(0, std::memory_order_release);
    m_arena.reset();
    // If the parent has base 0 and has grown from 10 to 15 records, numbering now restarts at 15.
    m_base = base_after(m_parent);
}

void IndexedRecordStore::append_segment()
{
    const std::uint64_t k = m_segments.size();
    const std::uint64_t slots = SegmentGeometry::first_segment_size << k;
    // The division keeps slots * m_slot_size from overflowing in the allocation below.
    if (k >= SegmentedVector<std::byte>::max_segment_count || k > SegmentedVector<std::byte>::max_segment_number
        || slots > std::numeric_limits<std::uint64_t>::max() / m_slot_size)
    {
        throw_segmented_vector_segment_too_large();
    }
    // The segment list is allocated whole first, so that it never moves under
    // a reader; if that throws, nothing is allocated.
    m_segments.reserve(SegmentedVector<std::byte>::max_segment_count);
    m_segments.push_back(static_cast<std::byte*>(::operator new(slots * m_slot_size, std::align_val_t { m_slot_alignment })));
    m_capacity += slots;
}

}
