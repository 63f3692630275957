#pragma once

#include "foundation/data.hpp"
#include "foundation/errors.hpp"
#include "foundation/hash.hpp"
#include "foundation/index.hpp"
#include "foundation/record_image.hpp"
#include "foundation/record_position_table.hpp"
#include "foundation/segmented_buffer.hpp"
#include "foundation/segmented_vector.hpp"
#include "foundation/table_rollback.hpp"

#include <cstdint>
#include <memory>
#include <optional>
#include <type_traits>
#include <utility>
#include <vector>

namespace zub
{

/// The deduplicating store of records `Data<T>`: equal records (by their
/// identifying members) get one dense index, numbered from the set's base.
/// Records of plain fixed-size members are stored by value; the others as
/// position-independent images in an arena. Stored records never move.
template<typename T>
class IndexedHashSet
{
public:
    using Record = Data<T>;
    static constexpr bool stores_in_place = is_flat_record_v<Record>;
    using Slot = std::conditional_t<stores_in_place, Record, const Record*>;

    /// A set over a parent set continues the parent's numbering.
    explicit IndexedHashSet(const IndexedHashSet* parent = nullptr);
    IndexedHashSet(const IndexedHashSet&) = delete;
    IndexedHashSet& operator=(const IndexedHashSet&) = delete;
    ~IndexedHashSet();

    /// The index of the stored record equal to `record` (false), or of a new
    /// copy of it (true). A new record's index is written into `record`, and
    /// into the copy before it is stored. A throw leaves the set as it was.
    std::pair<Index<T>, bool> insert(Record& record);

    std::optional<Index<T>> find(const Record& record) const;

    /// Local look-up: only this set's own range [base, base + size).
    const Record& operator[](Index<T> index) const { return at(index.value); }
    const Record& at(std::uint32_t index) const
    {
        if (!holds(Index<T>(index)))
        {
            throw_symbol_not_in_local_repository();
        }
        return record_at(index - m_base);
    }

    /// Whether `index` lies in this set's own range [base, base + size).
    bool holds(Index<T> index) const noexcept { return index.value >= m_base && index.value - m_base < m_store.size(); }

    std::uint64_t size() const noexcept { return m_store.size(); }
    std::uint32_t base() const noexcept { return m_base; }
    const IndexedHashSet* parent() const noexcept { return m_parent; }

    /// Forgets every record (keeping the storage for reuse) and continues the
    /// parent's current numbering.
    void clear() noexcept;

private:
    static std::uint32_t base_after(const IndexedHashSet* parent) noexcept
    {
        return parent == nullptr ? 0 : static_cast<std::uint32_t>(parent->m_base + parent->size());
    }

    Slot store(const Record& record);

    friend struct RecordPositionRules<Record, IndexedHashSet>;

    const Record& record_at(std::uint64_t position) const noexcept
    {
        if constexpr (stores_in_place)
        {
            return m_store[position];
        }
        else
        {
            return *m_store[position];
        }
    }

    struct NoArena
    {
    };

    const IndexedHashSet* m_parent;
    [[no_unique_address]] std::conditional_t<stores_in_place, NoArena, SegmentedBuffer> m_arena;
    [[no_unique_address]] std::conditional_t<stores_in_place, NoArena, std::vector<std::byte>> m_scratch;
    SegmentedVector<Slot> m_store;
    ErasedPositionTable m_table;
    std::uint32_t m_base;
};

// The members below are defined apart from the class so that they are not
// inline: where a header declares the sets of a record list instantiated
// elsewhere (`extern template class IndexedHashSet<T>`), units that intern
// call them instead of compiling the table code again.

template<typename T>
IndexedHashSet<T>::IndexedHashSet(const IndexedHashSet* parent) :
    m_parent(parent),
    m_table(RecordPositionRules<Record, IndexedHashSet>::make_table(this)),
    m_base(base_after(parent))
{
}

template<typename T>
IndexedHashSet<T>::~IndexedHashSet() = default;

template<typename T>
std::pair<Index<T>, bool> IndexedHashSet<T>::insert(Record& record)
{
    const auto [position, inserted] = find_or_insert_position(
        m_table,
        RecordProbe { &record },
        [&]
        {
            return static_cast<std::uint32_t>(m_store.append_with_limit(Index<T>::MAX - m_base,
                                                                        [&]
                                                                        {
                                                                            record.index = Index<T>(static_cast<std::uint32_t>(m_base + m_store.size()));
                                                                            return store(record);
                                                                        }));
        });
    const Index<T> index(static_cast<std::uint32_t>(m_base + position));
    if (inserted)
    {
        record.index = index;
    }
    return { index, inserted };
}

template<typename T>
std::optional<Index<T>> IndexedHashSet<T>::find(const Record& record) const
{
    const auto it = m_table.find(RecordProbe { &record });
    if (it == m_table.end())
    {
        return std::nullopt;
    }
    return Index<T>(static_cast<std::uint32_t>(m_base + *it));
}

template<typename T>
void IndexedHashSet<T>::clear() noexcept
{
    m_table.clear();
    m_store.clear();
    if constexpr (!stores_in_place)
    {
        m_arena.reset();
    }
    m_base = base_after(m_parent);
}

template<typename T>
auto IndexedHashSet<T>::store(const Record& record) -> Slot
{
    if constexpr (stores_in_place)
    {
        return record;
    }
    else
    {
        const auto image = make_record_image(record, m_scratch);
        return static_cast<const Record*>(m_arena.write(image.data(), image.size(), alignof(Record)));
    }
}

}
