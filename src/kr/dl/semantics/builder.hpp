#pragma once

#include "foundation/record_pool.hpp"
#include "kr/dl/semantics/denotation_words.hpp"
#include "kr/dl/semantics/denotations.hpp"

#include <cstdint>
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

/// A working denotation taken from a builder, given back when the handle goes.
template<typename C>
using PooledDenotation = zub::PooledRecord<WorkingDenotation<C>>;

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
/// One evaluation at a time may use a builder; nothing locks. Neither copied
/// nor moved.
class Builder
{
public:
    Builder() = default;
    Builder(const Builder&) = delete;
    Builder& operator=(const Builder&) = delete;

    template<typename C>
    zub::RecordPool<WorkingDenotation<C>>& results() noexcept
    {
        return by_category<C>(m_boolean_results, m_numerical_results, m_concept_results, m_role_results);
    }
    template<typename C>
    const zub::RecordPool<WorkingDenotation<C>>& results() const noexcept
    {
        return by_category<C>(m_boolean_results, m_numerical_results, m_concept_results, m_role_results);
    }

    template<typename C>
    zub::RecordPool<DenotationKey<C>>& keys() noexcept
    {
        return by_category<C>(m_boolean_keys, m_numerical_keys, m_concept_keys, m_role_keys);
    }
    template<typename C>
    const zub::RecordPool<DenotationKey<C>>& keys() const noexcept
    {
        return by_category<C>(m_boolean_keys, m_numerical_keys, m_concept_keys, m_role_keys);
    }

    /// A working denotation of category C over `object_count` objects: index
    /// MAX, and for a concept or role that size with every bit clear (earlier
    /// words are dropped, their capacity kept); booleans and numericals get
    /// the value 0. If clearing throws, the record is back in its pool.
    template<typename C>
    PooledDenotation<C> acquire_denotation(std::uint32_t object_count)
    {
        PooledDenotation<C> denotation(results<C>());
        denotation->index = {};
        if constexpr (std::is_same_v<C, ConceptTag> || std::is_same_v<C, RoleTag>)
        {
            const auto row_words = words_per_row(object_count);
            denotation->size = object_count;
            denotation->words.assign(std::is_same_v<C, RoleTag> ? object_count * row_words : row_words, 0);
        }
        else
        {
            denotation->value = {};
        }
        return denotation;
    }

    /// A key of category C with index MAX and every field 0.
    template<typename C>
    zub::PooledRecord<DenotationKey<C>> acquire_key()
    {
        zub::PooledRecord<DenotationKey<C>> key(keys<C>());
        *key = DenotationKey<C> {};
        return key;
    }

private:
    zub::RecordPool<WorkingDenotation<BooleanTag>> m_boolean_results;
    zub::RecordPool<WorkingDenotation<NumericalTag>> m_numerical_results;
    zub::RecordPool<WorkingDenotation<ConceptTag>> m_concept_results;
    zub::RecordPool<WorkingDenotation<RoleTag>> m_role_results;
    zub::RecordPool<DenotationKey<BooleanTag>> m_boolean_keys;
    zub::RecordPool<DenotationKey<NumericalTag>> m_numerical_keys;
    zub::RecordPool<DenotationKey<ConceptTag>> m_concept_keys;
    zub::RecordPool<DenotationKey<RoleTag>> m_role_keys;
};

}
