#pragma once

#include "foundation/data.hpp"
#include "foundation/errors.hpp"
#include "foundation/hash.hpp"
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

/// The symbols of one type S in one repository layer, readable while one
/// writer appends: a directory of segments (segment k holds 32 << k entry
/// pointers) and a count. The writer publishes the record, its entry and a
/// new segment before the count, each with release order; readers load the
/// count and directory entries with acquire order. Records never move.
template<typename S>
class ConcurrentSymbolStore
{
public:
    using Record = Data<S>;

    /// The header's first member points to the segment's entries.
    struct SegmentHeader
    {
        const Record** entries;
        std::uint64_t capacity;
    };

    /// 32-bit symbol indices never need more than 28 segments.
    static constexpr std::size_t directory_size = 28;

    explicit ConcurrentSymbolStore(std::uint64_t base) : m_base(base), m_table(0, RecordPositionHash<Record, ConcurrentSymbolStore> { this }, RecordPositionEqual<Record, ConcurrentSymbolStore> { this }) {}
    ConcurrentSymbolStore(const ConcurrentSymbolStore&) = delete;
    ConcurrentSymbolStore& operator=(const ConcurrentSymbolStore&) = delete;

    std::uint64_t base() const noexcept { return m_base; }
    std::uint64_t size() const noexcept { return m_count.load(std::memory_order_acquire); }
    std::uint64_t end() const noexcept { return m_base + size(); }

    bool holds(std::uint32_t index) const noexcept
    {
        return index != Index<S>::MAX && m_base <= index && index < m_base + size();
    }

    /// Local look-up of this layer's store.
    const Record& at(std::uint32_t index) const
    {
        if (!holds(index))
        {
            throw_symbol_not_in_local_repository();
        }
        return entry(index - m_base);
    }

    /// Writer side: the index of the stored record equal to `record`, if any.
    std::optional<Index<S>> find(const Record& record) const
    {
        std::lock_guard lock(m_writer);
        const auto it = m_table.find(record);
        if (it == m_table.end())
        {
            return std::nullopt;
        }
        return Index<S>(static_cast<std::uint32_t>(m_base + *it));
    }

    /// Writer side: stores a copy of `record` under the next index, writes that
    /// index into `record` and publishes it. The caller has checked that no
    /// equal record exists in this store or in an outer layer.
    Index<S> append(Record& record)
    {
        std::lock_guard lock(m_writer);
        const std::uint64_t position = m_count.load(std::memory_order_relaxed);
        if (m_base + position > Index<S>::MAX - 1)
        {
            throw_segmented_vector_index_too_large();
        }
        const Index<S> index(static_cast<std::uint32_t>(m_base + position));
        record.index = index;
        const auto image = make_record_image(record, m_scratch);
        auto* stored = static_cast<Record*>(m_arena.write(image.data(), image.size(), alignof(Record)));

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

private:
    const Record& entry(std::uint64_t position) const noexcept
    {
        const auto k = SegmentGeometry::segment_of(position);
        const SegmentHeader* header = m_directory[k].load(std::memory_order_acquire);
        return *header->entries[SegmentGeometry::offset_in(position, k)];
    }

    friend struct RecordPositionHash<Record, ConcurrentSymbolStore>;
    friend struct RecordPositionEqual<Record, ConcurrentSymbolStore>;

    /// Writer-side entry access; the writer sees its own unpublished entries.
    const Record& record_at(std::uint64_t position) const noexcept
    {
        const auto k = SegmentGeometry::segment_of(position);
        const SegmentHeader* header = m_owned_headers[k].get();
        return *header->entries[SegmentGeometry::offset_in(position, k)];
    }

    void allocate_segment(std::uint64_t k)
    {
        const std::uint64_t capacity = SegmentGeometry::first_segment_size << k;
        m_owned_entries.reserve(k + 1);
        m_owned_headers.reserve(k + 1);
        m_owned_entries.push_back(std::make_unique<const Record*[]>(capacity));
        m_owned_headers.push_back(std::make_unique<SegmentHeader>(SegmentHeader { m_owned_entries.back().get(), capacity }));
    }

    std::uint64_t m_base;
    std::array<std::atomic<SegmentHeader*>, directory_size> m_directory {};
    std::atomic<std::uint64_t> m_count { 0 };

    mutable std::mutex m_writer;
    std::vector<std::unique_ptr<const Record*[]>> m_owned_entries;
    std::vector<std::unique_ptr<SegmentHeader>> m_owned_headers;
    SegmentedBuffer m_arena;
    std::vector<std::byte> m_scratch;
    RecordPositionTable<Record, ConcurrentSymbolStore> m_table;
};

}
