#pragma once

#include "foundation/errors.hpp"
#include "foundation/hash.hpp"
#include "kr/dl/constructor_repository.hpp"
#include "kr/dl/semantics/denotation_repository.hpp"

#include <boost/unordered/unordered_flat_map.hpp>

#include <cstdint>
#include <functional>
#include <optional>

namespace talvo::kr::dl::semantics
{

/// The denotations that constructors of family F evaluated to on one fixed
/// state: one map per category from the constructor view to the denotation
/// view. Keys hash and compare as views do, by (index, repository identity);
/// the state is not part of them, so the caches must be cleared (or a new
/// object used) when the state changes. Entries own nothing: the constructor
/// and denotation repositories must outlive them. Copying copies the maps;
/// moving takes them over and leaves the source empty.
template<typename F>
class DenotationCaches
{
public:
    template<typename C>
    using Key = ConstructorView<Constructor<F, C>, F>;
    template<typename C>
    using Map = boost::unordered_flat_map<Key<C>, DenotationView<C>, zub::Hash<Key<C>>, std::equal_to<Key<C>>>;

    template<typename C>
    Map<C>& get_map() noexcept
    {
        return by_category<C>(m_booleans, m_numericals, m_concepts, m_roles);
    }
    template<typename C>
    const Map<C>& get_map() const noexcept
    {
        return by_category<C>(m_booleans, m_numericals, m_concepts, m_roles);
    }

    /// Drops every entry (concepts, roles, booleans, numericals), keeping the
    /// maps' tables, and forgets the object count.
    void clear() noexcept
    {
        m_concepts.clear();
        m_roles.clear();
        m_booleans.clear();
        m_numericals.clear();
        m_object_count.reset();
    }

    /// Remembers the object count of the first state the caches serve (after
    /// construction or `clear`). Entries of one size must never reach kinds
    /// that loop over another, so a later call with another count throws
    /// std::invalid_argument "BitsetSpan operands must have the same size."
    /// and changes nothing.
    void claim_object_count(std::uint32_t object_count)
    {
        if (!m_object_count)
        {
            m_object_count = object_count;
        }
        else if (*m_object_count != object_count)
        {
            zub::throw_bitset_size_mismatch();
        }
    }

private:
    Map<ConceptTag> m_concepts;
    Map<RoleTag> m_roles;
    Map<BooleanTag> m_booleans;
    Map<NumericalTag> m_numericals;
    std::optional<std::uint32_t> m_object_count;
};

}
