#pragma once

#include "foundation/record_pool.hpp"
#include "kr/dl/semantics/denotation_words.hpp"
#include "kr/dl/semantics/denotations.hpp"
#include "kr/dl/semantics/planning_state.hpp"
#include "kr/dl/semantics/resolved_kinds.hpp"
#include "kr/search_writers.hpp"

#include <algorithm>
#include <cstdint>
#include <tuple>
#include <type_traits>
#include <vector>

namespace talvo::kr::dl::semantics
{

/// A denotation under construction: `index` stays MAX until it is interned.
template<typename C>
struct WorkingDenotation;

/// A concept or role under construction: the object count and the words
/// (ceil(n/32) for a concept, n rows of that for a role). The words keep
/// their capacity when the record goes back to its pool.
template<typename C>
struct WorkingBitsets
{
    zub::Index<Denotation<C>> index;
    std::uint32_t size = 0;
    std::vector<std::uint32_t> words;
};

template<>
struct WorkingDenotation<ConceptTag> : WorkingBitsets<ConceptTag>
{
    zub::BitsetSpan bits() noexcept { return { words.data(), size }; }
    zub::ConstBitsetSpan bits() const noexcept { return { words.data(), size }; }
};

template<>
struct WorkingDenotation<RoleTag> : WorkingBitsets<RoleTag>
{
    RoleRows rows() noexcept { return { words.data(), size }; }
    ConstRoleRows rows() const noexcept { return { words.data(), size }; }
};

template<>
struct WorkingDenotation<BooleanTag>
{
    zub::Index<Denotation<BooleanTag>> index;
    bool value = false;
};

template<>
struct WorkingDenotation<NumericalTag>
{
    zub::Index<Denotation<NumericalTag>> index;
    std::uint32_t value = 0;
};

/// Whether working denotations of category C own words (concepts, roles)
/// and so come from a builder's pool; booleans and numericals are held in
/// place.
template<typename C>
inline constexpr bool has_words_v = std::is_same_v<C, ConceptTag> || std::is_same_v<C, RoleTag>;

/// A working boolean or numerical held in place: it owns no memory, so it
/// needs no pool, and it reads like a pooled record (`*`, `->`).
template<typename C>
class HeldDenotation
{
public:
    WorkingDenotation<C>& operator*() noexcept { return m_denotation; }
    const WorkingDenotation<C>& operator*() const noexcept { return m_denotation; }
    WorkingDenotation<C>* operator->() noexcept { return &m_denotation; }
    const WorkingDenotation<C>* operator->() const noexcept { return &m_denotation; }

private:
    WorkingDenotation<C> m_denotation;
};

/// A working denotation: for a concept or role taken from a builder and given
/// back when the handle goes, for a boolean or numerical held in place.
template<typename C>
using PooledDenotation = std::conditional_t<has_words_v<C>, zub::PooledRecord<WorkingDenotation<C>>, HeldDenotation<C>>;

/// The record in which a denotation is looked up in (or added to) the
/// denotation repository.
template<typename C>
using DenotationKey = zub::Data<Denotation<C>>;

/// The words of a working concept, and the rows of a working role.
inline zub::ConstBitsetSpan concept_bits(const PooledDenotation<ConceptTag>& denotation) noexcept { return denotation->bits(); }
inline ConstRoleRows role_rows(const PooledDenotation<RoleTag>& denotation) noexcept { return denotation->rows(); }

/// The pools of working values and keys that evaluation borrows, so that it
/// allocates nothing once they have grown to what a constructor needs. Pools
/// serve last in, first out and only grow; everything goes with the builder.
/// It also remembers the kinds of the constructors evaluated through it
/// (`ResolvedKinds`) and the atoms of the goal of the task it served last
/// (`GoalAtomLists`). One evaluation at a time may use a builder, and nothing
/// locks; a running search that evaluates with it counts itself in
/// `search_writers`. Neither copied nor moved.
class Builder
{
public:
    Builder() = default;
    Builder(const Builder&) = delete;
    Builder& operator=(const Builder&) = delete;

    /// The pool of records R: `WorkingDenotation<C>` of a concept or role
    /// (working values) or `DenotationKey<C>` (keys).
    template<typename R>
    zub::RecordPool<R>& pool() noexcept
    {
        return std::get<zub::RecordPool<R>>(m_pools);
    }
    template<typename R>
    const zub::RecordPool<R>& pool() const noexcept
    {
        return std::get<zub::RecordPool<R>>(m_pools);
    }

    /// A working denotation of category C over `object_count` objects: index
    /// MAX, and for a concept or role that size with every bit clear (earlier
    /// words are dropped, their capacity kept); booleans and numericals get
    /// the value 0 (and take nothing from the builder). If clearing throws,
    /// the record is back in its pool.
    template<typename C>
    PooledDenotation<C> acquire_denotation(std::uint32_t object_count)
    {
        if constexpr (has_words_v<C>)
        {
            PooledDenotation<C> denotation(pool<WorkingDenotation<C>>());
            denotation->index = {};
            const auto row_words = words_per_row(object_count);
            const auto word_count = std::is_same_v<C, RoleTag> ? object_count * row_words : row_words;
            denotation->size = object_count;
            // Mostly the size of the last use: cleared in place then.
            if (denotation->words.size() == word_count)
            {
                std::fill(denotation->words.begin(), denotation->words.end(), 0);
            }
            else
            {
                denotation->words.assign(word_count, 0);
            }
            return denotation;
        }
        else
        {
            return {};
        }
    }

    /// A working concept or role over `object_count` objects whose words
    /// hold unspecified values, for a caller that writes every word before
    /// reading any (copies). If sizing throws, the record is back in its pool.
    template<typename C>
        requires has_words_v<C>
    PooledDenotation<C> acquire_denotation_for_overwrite(std::uint32_t object_count)
    {
        PooledDenotation<C> denotation(pool<WorkingDenotation<C>>());
        denotation->index = {};
        denotation->size = object_count;
        const auto row_words = words_per_row(object_count);
        const auto word_count = std::is_same_v<C, RoleTag> ? object_count * row_words : row_words;
        // Mostly the size of the last use: no call then.
        if (denotation->words.size() != word_count)
        {
            denotation->words.resize(word_count);
        }
        return denotation;
    }

    /// The kinds of the category records evaluation resolved through this
    /// builder in the constructor repositories it served last.
    ResolvedKinds& resolved_kinds() noexcept { return m_resolved_kinds; }

    /// The atoms of the goal of the task whose states were evaluated last.
    GoalAtomLists& goal_atoms() noexcept { return m_goal_atoms; }

    /// A key of category C with index MAX and every field 0.
    template<typename C>
    zub::PooledRecord<DenotationKey<C>> acquire_key()
    {
        zub::PooledRecord<DenotationKey<C>> key(pool<DenotationKey<C>>());
        *key = DenotationKey<C> {};
        return key;
    }

    /// The running searches that evaluate with this builder (a task
    /// context's, during its module-program search).
    const SearchWriters& search_writers() const noexcept { return m_search_writers; }

private:
    /// The working concepts and roles, then the keys of the four categories.
    std::tuple<zub::RecordPool<WorkingDenotation<ConceptTag>>,
               zub::RecordPool<WorkingDenotation<RoleTag>>,
               zub::RecordPool<DenotationKey<BooleanTag>>,
               zub::RecordPool<DenotationKey<NumericalTag>>,
               zub::RecordPool<DenotationKey<ConceptTag>>,
               zub::RecordPool<DenotationKey<RoleTag>>>
        m_pools;
    ResolvedKinds m_resolved_kinds;
    GoalAtomLists m_goal_atoms;
    SearchWriters m_search_writers;
};

}
