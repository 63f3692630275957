#pragma once

#include "foundation/hash.hpp"
#include "foundation/segmented_vector.hpp"

#include <boost/unordered/unordered_flat_set.hpp>

#include <cstdint>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

namespace talvo::graphs
{

/// How a store hashes and compares its property type; label types use their
/// `zub::Hash` and `zub::EqualTo`, other property types specialise these.
template<typename P>
struct PropertyHash
{
    std::uint64_t operator()(const P& property) const { return zub::Hash<P> {}(property); }
};

template<typename P>
struct PropertyEqual
{
    bool operator()(const P& stored, const P& property) const { return zub::EqualTo<P> {}(stored, property); }
};

/// Whether a property's equality is a fixed equivalence, so that properties
/// distinct in one store stay distinct when copied to another. Python objects
/// may compare differently over time (or raise), so they are searched again.
template<typename P>
struct HasStableEquality : std::true_type
{
};

/// A deduplicating store of vertex or edge properties: each distinct property
/// is kept once and named by its dense 32-bit position. Properties are only
/// released by `clear` or destruction, so a position stays valid that long.
template<typename P>
class PropertyStore
{
public:
    static constexpr std::uint64_t max_position = 0xFFFFFFFF;

    PropertyStore() : m_values(std::make_unique<Values>()), m_positions(make_positions(*m_values)) {}

    PropertyStore(const PropertyStore&) = delete;
    PropertyStore& operator=(const PropertyStore&) = delete;
    PropertyStore& operator=(PropertyStore&&) = delete;

    /// The values move with their heap block, so the moved table's functors
    /// stay valid; the source gets fresh empty storage and remains usable.
    PropertyStore(PropertyStore&& other) :
        m_values(std::exchange(other.m_values, std::make_unique<Values>())),
        m_positions(std::move(other.m_positions))
    {
        other.m_positions = make_positions(*other.m_values);
    }

    /// Returns the position of a stored property equal to `property`, or
    /// stores it and returns its new position. On any failure the store is
    /// left as it was.
    std::pair<std::uint32_t, bool> intern(P property)
    {
        index_appended();
        if (const auto it = m_positions.find(property); it != m_positions.end())
        {
            return { *it, false };
        }
        // Room for the new entry first: neither the append nor the insertion
        // below can then leave a half-made entry behind.
        m_positions.reserve(m_positions.size() + 1);
        const auto position = static_cast<std::uint32_t>(m_values->append_with_limit(max_position, [&] { return std::move(property); }));
        m_positions.insert(position);
        return { position, true };
    }

    /// Interns the property at `source_position` of `source` into a store
    /// that only ever received properties of `source` this way. `source`
    /// holds distinct properties, so a position not in `copied` (source
    /// position to ours, `absent` where not copied yet) names a property this
    /// store lacks: it is stored without a search, and the positions come out
    /// as `intern` would give them. Properties without a stable equality are
    /// interned as usual.
    std::uint32_t copy_from(const PropertyStore& source, std::uint32_t source_position, std::vector<std::uint32_t>& copied)
    {
        index_appended();
        if constexpr (!HasStableEquality<P>::value)
        {
            return intern(source[source_position]).first;
        }
        if (source_position >= copied.size())
        {
            copied.resize(source.size(), absent);
        }
        if (copied[source_position] != absent)
        {
            return copied[source_position];
        }
        m_positions.reserve(m_positions.size() + 1);
        const auto position = static_cast<std::uint32_t>(m_values->append_with_limit(max_position, [&] { return source[source_position]; }));
        m_positions.insert(position);
        copied[source_position] = position;
        return position;
    }

    static constexpr std::uint32_t absent = 0xFFFFFFFF;

    /// Stores a property that the caller knows no stored property to equal
    /// and returns its position, without a search: where one container adds
    /// many distinct properties, as a state space's vertices, the search
    /// table takes them in only when it is next searched.
    std::uint32_t append_distinct(P property)
    {
        return static_cast<std::uint32_t>(m_values->append_with_limit(max_position, [&] { return std::move(property); }));
    }

    /// The property at `position`; positions come from the containers' own
    /// records and are not checked.
    const P& operator[](std::uint32_t position) const noexcept { return (*m_values)[position]; }

    std::uint64_t size() const noexcept { return m_values->size(); }

    /// Releases every property; positions start again at 0.
    void clear() noexcept
    {
        m_positions.clear();
        m_values->clear();
    }

private:
    using Values = zub::SegmentedVector<P>;

    /// The search table holds positions 0 to its size - 1; `append_distinct`
    /// leaves the later ones out until here.
    void index_appended()
    {
        if (m_positions.size() == m_values->size())
        {
            return;
        }
        m_positions.reserve(m_values->size());
        for (auto position = static_cast<std::uint32_t>(m_positions.size()); position < m_values->size(); ++position)
        {
            m_positions.insert(position);
        }
    }

    /// The store's hash of a property: the one-member record hash of the
    /// property's own hash, folded once more like every record `zub::Hash`.
    static std::uint64_t entry_hash(const P& property)
    {
        std::uint64_t record = 1;
        zub::hash_combine(record, PropertyHash<P> {}(property));
        std::uint64_t seed = 0;
        zub::hash_combine(seed, record);
        return seed;
    }

    struct PositionHash
    {
        using is_transparent = void;
        const Values* values;

        std::uint64_t operator()(std::uint32_t position) const { return entry_hash((*values)[position]); }
        std::uint64_t operator()(const P& property) const { return entry_hash(property); }
    };

    /// Two positions are equal only when they are the same position: the
    /// store holds distinct properties, so growing the table never calls the
    /// property's own equality.
    struct PositionEqual
    {
        using is_transparent = void;
        const Values* values;

        bool operator()(std::uint32_t lhs, std::uint32_t rhs) const noexcept { return lhs == rhs; }
        bool operator()(std::uint32_t stored, const P& property) const { return PropertyEqual<P> {}((*values)[stored], property); }
        bool operator()(const P& property, std::uint32_t stored) const { return PropertyEqual<P> {}((*values)[stored], property); }
    };

    using Positions = boost::unordered_flat_set<std::uint32_t, PositionHash, PositionEqual>;

    static Positions make_positions(const Values& values) { return Positions(0, PositionHash { &values }, PositionEqual { &values }); }

    std::unique_ptr<Values> m_values;
    Positions m_positions;
};

}
