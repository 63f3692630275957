#pragma once

#include "foundation/hash.hpp"
#include "kr/dl/constructor_repository.hpp"
#include "kr/dl/semantics/denotation_repository.hpp"
#include "kr/dl/semantics/denotation_views.hpp"
#include "kr/dl/semantics/errors.hpp"

#include <boost/unordered/unordered_flat_map.hpp>

#include <cstdint>
#include <functional>
#include <optional>
#include <type_traits>
#include <variant>

namespace talvo::kr::dl::semantics
{

/// A cached denotation: its view, and for a concept or role the bit set or
/// rows read from the repository when the entry was made. The repository
/// never moves or drops stored words, so a parent kind reads them without
/// looking the record and its words up again.
template<typename C>
struct CachedDenotation : DenotationView<C>
{
    using Words = std::conditional_t<std::is_same_v<C, ConceptTag>, zub::ConstBitsetSpan, std::conditional_t<std::is_same_v<C, RoleTag>, ConstRoleRows, std::monostate>>;

    CachedDenotation(const DenotationView<C>& view) : DenotationView<C>(view), words(read_words(view)) {}

    [[no_unique_address]] Words words;

private:
    static Words read_words(const DenotationView<C>& view)
    {
        if constexpr (std::is_same_v<C, ConceptTag>)
        {
            return semantics::concept_bits(view);
        }
        else if constexpr (std::is_same_v<C, RoleTag>)
        {
            return semantics::role_rows(view);
        }
        else
        {
            return {};
        }
    }
};

inline zub::ConstBitsetSpan concept_bits(const CachedDenotation<ConceptTag>& denotation) noexcept { return denotation.words; }
inline ConstRoleRows role_rows(const CachedDenotation<RoleTag>& denotation) noexcept { return denotation.words; }

/// The denotations that constructors of family F evaluated to on one fixed
/// state: one map per category from the constructor view to the cached
/// denotation. Keys hash and compare as views do, by (index, repository identity);
/// the state is not part of them, so the caches must be cleared (or a new
/// object used) when the state changes. A constructor repository's `clear`
/// hands its indices out again: the caches remember each repository's clear
/// count and drop its entries when the count has moved (`forget_cleared`).
/// Entries own nothing: the constructor and denotation repositories must
/// outlive them. Copying copies the maps; moving takes them over and leaves
/// the source empty.
template<typename F>
class DenotationCaches
{
public:
    template<typename C>
    using Key = ConstructorView<Constructor<F, C>, F>;
    template<typename C>
    using Map = boost::unordered_flat_map<Key<C>, CachedDenotation<C>, zub::Hash<Key<C>>, std::equal_to<Key<C>>>;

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
    /// maps' tables, and forgets the object count and the clear counts.
    void clear() noexcept
    {
        m_concepts.clear();
        m_roles.clear();
        m_booleans.clear();
        m_numericals.clear();
        m_object_count.reset();
        m_clear_counts.clear();
    }

    /// Drops the entries of the constructors of `repository` when it was
    /// cleared since the caches last saw it, since its indices now name other
    /// records, and remembers its clear count. Every cached evaluation calls
    /// it before it looks anything up. A throw (no memory for a first
    /// repository) changes nothing.
    void forget_cleared(const BasicConstructorRepository<F>& repository)
    {
        const auto clear_count = repository.get_clear_count();
        const auto [seen, first] = m_clear_counts.try_emplace(repository.get_index(), clear_count);
        if (first || seen->second == clear_count)
        {
            return;
        }
        seen->second = clear_count;
        const auto identity = repository.get_index();
        const auto of_repository = [identity](const auto& entry) { return entry.first.get_repository().get_index() == identity; };
        boost::unordered::erase_if(m_concepts, of_repository);
        boost::unordered::erase_if(m_roles, of_repository);
        boost::unordered::erase_if(m_booleans, of_repository);
        boost::unordered::erase_if(m_numericals, of_repository);
    }

    /// Remembers the object count of the first state the caches serve (after
    /// construction or `clear`). Entries of one size must never reach kinds
    /// that loop over another, so a later call with another count throws
    /// std::invalid_argument "The denotation caches were filled on states of
    /// <m> objects, not <n>: call clear() on them before evaluating on a
    /// state of another object count." and changes nothing.
    void claim_object_count(std::uint32_t object_count)
    {
        if (!m_object_count)
        {
            m_object_count = object_count;
        }
        else if (*m_object_count != object_count)
        {
            throw_caches_object_count(*m_object_count, object_count);
        }
    }

private:
    Map<ConceptTag> m_concepts;
    Map<RoleTag> m_roles;
    Map<BooleanTag> m_booleans;
    Map<NumericalTag> m_numericals;
    std::optional<std::uint32_t> m_object_count;
    /// Identity index of each constructor repository served -> its clear
    /// count when last seen.
    boost::unordered_flat_map<std::uint64_t, std::uint64_t> m_clear_counts;
};

}
