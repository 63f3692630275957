#pragma once

#include "foundation/hash.hpp"
#include "foundation/segmented_vector.hpp"
#include "graphs/modification_guard.hpp"

#include <boost/container/small_vector.hpp>
#include <boost/unordered/unordered_flat_set.hpp>

#include <cstdint>
#include <memory>
#include <optional>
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

/// Whether a property's equality is native code: a fixed equivalence that
/// runs nothing else, so that properties distinct in one store stay distinct
/// when copied to another and a search may compare inside the search table.
/// A Python object may compare differently over time, raise, or run code that
/// changes the very container being searched: it is searched again when
/// copied, and compared outside the search table (see `intern`).
template<typename P>
struct HasNativeEquality : std::true_type
{
};

/// Whether two properties hold one and the same object, which their
/// equality must then call equal (as Python's does); asked only of properties
/// without a native equality, to spare a search that would run foreign code.
template<typename P>
struct SameObject
{
    bool operator()(const P&, const P&) const noexcept { return false; }
};

/// The container a store keeps its properties in: a segmented vector, whose
/// elements never move. A property type with a compact form specialises this
/// with a container of the same operations (`append_with_limit`, `size`, a
/// const `operator[]`, moves) whose `operator[]` makes the property on
/// reading and returns it by value.
template<typename P>
struct PropertyValues
{
    using type = zub::SegmentedVector<P>;
};

/// A deduplicating store of vertex or edge properties: each distinct property
/// is kept once and named by its dense 32-bit position. Properties are only
/// released by `clear` or destruction, so a position stays valid that long.
template<typename P>
class PropertyStore
{
public:
    using Values = typename PropertyValues<P>::type;

    static constexpr std::uint64_t max_position = 0xFFFFFFFF;

    PropertyStore() : m_values(std::make_unique<Values>()), m_positions(make_positions(*m_values)) {}

    PropertyStore(const PropertyStore&) = delete;
    PropertyStore& operator=(const PropertyStore&) = delete;
    PropertyStore& operator=(PropertyStore&&) = delete;

    /// The values move with their heap block, so the moved table's functors
    /// stay valid; the source gets fresh empty storage and remains usable.
    PropertyStore(PropertyStore&& other) :
        m_values(std::exchange(other.m_values, std::make_unique<Values>())),
        m_positions(std::move(other.m_positions)),
        m_last_interned(other.m_last_interned)
    {
        other.m_positions = make_positions(*other.m_values);
    }

    /// Returns the position of a stored property equal to `property`, or
    /// stores it and returns its new position. `guard` watches the container
    /// that owns the store (or, when copying, the container the properties
    /// come from): a comparison that runs foreign code is followed by
    /// `guard.check()`, and nothing is stored before every comparison is done
    /// and the guard has passed. On any failure the store is left as it was,
    /// or as the foreign code left it.
    ///
    /// A property without a native equality that holds the very object
    /// stored at the position interned last (as many edges added without a
    /// property hold None) gets that position at once: the search could find
    /// no other stored property equal to it unless its equality changed
    /// since or is not symmetric.
    std::pair<std::uint32_t, bool> intern(P property, const ModificationGuard& guard)
    {
        if (holds_last_interned(property))
        {
            return { m_last_interned, false };
        }
        index_appended();
        if (const auto found = find(property, guard); found != absent)
        {
            m_last_interned = found;
            return { found, false };
        }
        // Room for the new entry first: neither the append nor the insertion
        // below can then leave a half-made entry behind.
        m_positions.reserve(m_positions.size() + 1);
        const auto position = static_cast<std::uint32_t>(m_values->append_with_limit(max_position, [&] { return std::move(property); }));
        m_positions.insert(position);
        m_last_interned = position;
        return { position, true };
    }

    /// Interns the property at `source_position` of `source` into a store
    /// that only ever received properties of `source` this way. `source`
    /// holds distinct properties, so a position not in `copied` (source
    /// position to ours, `absent` where not copied yet) names a property this
    /// store lacks: it is stored without a search, and the positions come out
    /// as `intern` would give them. Properties without a native equality are
    /// interned as usual, under `source_guard`, which watches the container
    /// that owns `source`.
    std::uint32_t copy_from(const PropertyStore& source, std::uint32_t source_position, std::vector<std::uint32_t>& copied, const ModificationGuard& source_guard)
    {
        index_appended();
        if constexpr (!HasNativeEquality<P>::value)
        {
            return holds_last_interned(source[source_position]) ? m_last_interned : intern(source[source_position], source_guard).first;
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

    /// The property at `position`, a reference into the store or, where the
    /// store makes its properties on reading, a new value; positions come
    /// from the containers' own records and are not checked.
    decltype(auto) operator[](std::uint32_t position) const noexcept { return std::as_const(*m_values)[position]; }

    /// The property at `position` at an address that stays valid until the
    /// next `hold` or change of this store, for callers that hand out an
    /// address: a store that makes its properties on reading holds the last
    /// one it made.
    const P& hold(std::uint32_t position) const
    {
        if constexpr (std::is_reference_v<decltype((*this)[position])>)
        {
            return (*this)[position];
        }
        else
        {
            m_held.emplace((*this)[position]);
            return *m_held;
        }
    }

    std::uint64_t size() const noexcept { return m_values->size(); }

    /// Empties the store and hands its properties to the caller, who drops
    /// them once its container is consistent again: releasing a Python
    /// object may run code that reads or changes that container. Positions
    /// start again at 0.
    Values release() noexcept
    {
        m_positions.clear();
        m_held.reset();
        return std::exchange(*m_values, Values {});
    }

private:

    /// Stored positions offered for comparison; a search rarely meets more
    /// than a few.
    using Candidates = boost::container::small_vector<std::uint32_t, 8>;

    /// A search key that matches no entry and lists, in probe order, every
    /// stored position that the search table offers for comparison.
    struct CandidateProbe
    {
        std::uint64_t hash;
        Candidates* candidates;
    };

    /// The position of a stored property equal to `property`, or `absent`.
    /// A native equality is asked inside the table. A foreign one is asked
    /// only after the table has offered its candidates, outside it: the
    /// foreign code may change the table, which must then not be walked on,
    /// and the guard stops the search at once.
    std::uint32_t find(const P& property, const ModificationGuard& guard) const
    {
        if constexpr (HasNativeEquality<P>::value)
        {
            const auto it = m_positions.find(property);
            return it == m_positions.end() ? absent : *it;
        }
        else
        {
            Candidates candidates;
            m_positions.find(CandidateProbe { entry_hash(property), &candidates });
            for (const auto candidate : candidates)
            {
                const bool equal = PropertyEqual<P> {}((*m_values)[candidate], property);
                guard.check();
                if (equal)
                {
                    return candidate;
                }
            }
            return absent;
        }
    }

    /// Whether `property` holds the object stored at the position interned
    /// last; always false for a native equality, which the search asks cheaply.
    bool holds_last_interned(const P& property) const noexcept
    {
        if constexpr (HasNativeEquality<P>::value)
        {
            return false;
        }
        else
        {
            return m_last_interned < m_values->size() && SameObject<P> {}((*m_values)[m_last_interned], property);
        }
    }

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
        std::uint64_t operator()(const CandidateProbe& probe) const noexcept { return probe.hash; }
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

        bool operator()(const CandidateProbe& probe, std::uint32_t stored) const
        {
            probe.candidates->push_back(stored);
            return false;
        }

        bool operator()(std::uint32_t stored, const CandidateProbe& probe) const { return (*this)(probe, stored); }
    };

    using Positions = boost::unordered_flat_set<std::uint32_t, PositionHash, PositionEqual>;

    static Positions make_positions(const Values& values) { return Positions(0, PositionHash { &values }, PositionEqual { &values }); }

    std::unique_ptr<Values> m_values;
    Positions m_positions;
    /// The position `intern` returned last; checked against the size before
    /// use, as `release` empties the values.
    std::uint32_t m_last_interned = absent;
    /// The property `hold` made last, where the values are made on reading.
    mutable std::optional<P> m_held;
};

}
