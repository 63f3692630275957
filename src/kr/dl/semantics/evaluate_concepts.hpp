#pragma once

// The kind functions of the Base concept kinds, for every family that has
// them and every frame. Each receives its kind record (the engine looked it
// up), takes its own working concept from the frame, obtains its children in
// field order, and fills its result; children go back when the function
// returns or throws.

#include "kr/dl/semantics/frame.hpp"

#include <cstdint>
#include <span>
#include <type_traits>

namespace talvo::kr::dl::semantics
{

/// The comparison of a number restriction: the count of successors against the bound `n`.
template<typename K>
struct CountBound;
template<>
struct CountBound<AtLeastNumberRestrictionTag>
{
    static bool holds(std::uint64_t count, std::uint32_t bound) noexcept { return count >= bound; }
};
template<>
struct CountBound<AtMostNumberRestrictionTag>
{
    static bool holds(std::uint64_t count, std::uint32_t bound) noexcept { return count <= bound; }
};
template<>
struct CountBound<ExactNumberRestrictionTag>
{
    static bool holds(std::uint64_t count, std::uint32_t bound) noexcept { return count == bound; }
};
template<>
struct CountBound<QualifiedAtLeastNumberRestrictionTag> : CountBound<AtLeastNumberRestrictionTag>
{
};
template<>
struct CountBound<QualifiedAtMostNumberRestrictionTag> : CountBound<AtMostNumberRestrictionTag>
{
};
template<>
struct CountBound<QualifiedExactNumberRestrictionTag> : CountBound<ExactNumberRestrictionTag>
{
};

/// The number restriction kinds whose record holds a concept besides the role.
template<typename K>
inline constexpr bool is_qualified_v = std::is_same_v<K, QualifiedAtLeastNumberRestrictionTag> || std::is_same_v<K, QualifiedAtMostNumberRestrictionTag>
                                       || std::is_same_v<K, QualifiedExactNumberRestrictionTag>;

/// The test of row a of a role against a concept (value restriction:
/// subset, existential quantification: a shared object) or against row a of
/// another role (role value map: subset, agreement: equality).
template<typename K>
struct RowTest;
template<>
struct RowTest<ValueRestrictionTag>
{
    template<typename Row, typename Other>
    static bool holds(Row row, Other other)
    {
        return row.is_subset_of(other);
    }
};
template<>
struct RowTest<ExistentialQuantificationTag>
{
    template<typename Row, typename Other>
    static bool holds(Row row, Other other)
    {
        return row.intersects(other);
    }
};
template<>
struct RowTest<RoleValueMapTag> : RowTest<ValueRestrictionTag>
{
};
template<>
struct RowTest<AgreementTag>
{
    template<typename Row, typename Other>
    static bool holds(Row row, Other other)
    {
        return same_bits(row, other);
    }
};

template<typename K>
concept RowTestTag = requires { RowTest<K> {}; };

/// The empty set.
template<typename F, typename Frame>
PooledDenotation<ConceptTag> evaluate_kind(const BasicConstructorRepository<F>&, const zub::Data<Concept<F, BotTag>>&, const Frame& frame)
{
    auto result = frame.template acquire<ConceptTag>();
    return result;
}

/// All objects.
template<typename F, typename Frame>
PooledDenotation<ConceptTag> evaluate_kind(const BasicConstructorRepository<F>&, const zub::Data<Concept<F, TopTag>>&, const Frame& frame)
{
    auto result = frame.template acquire<ConceptTag>();
    fill(result->bits());
    return result;
}

/// Atomic state kinds: A = the objects at argument 0 of the state's atoms
/// of the predicate; A for polarity true, all other objects for polarity
/// false. Atomic goal kinds: the objects at argument 0 of the goal's atoms of
/// the predicate with the record's polarity, never complemented.
template<typename F, AtomicKindTag K, typename Frame>
PooledDenotation<ConceptTag> evaluate_kind(const BasicConstructorRepository<F>&, const zub::Data<Concept<F, K>>& record, const Frame& frame)
{
    using Kind = AtomicKind<K>;
    auto result = frame.template acquire<ConceptTag>();
    auto bits = result->bits();
    WordAccumulator words(bits.data());
    Kind::for_each_atom(frame,
                        record.predicate,
                        record.polarity,
                        [&](std::span<const std::uint32_t> objects)
                        {
                            add_first_argument(bits, words, objects);
                            return true;
                        });
    words.flush();
    if (Kind::complements && !record.polarity)
    {
        bits.flip();
    }
    return result;
}

/// lhs and (intersection) or or (union) rhs.
/// Computed in one pass over the children's words into a working concept
/// whose words are not cleared first.
template<typename F, SetOperationTag K, typename Frame>
PooledDenotation<ConceptTag> evaluate_kind(const BasicConstructorRepository<F>& repository, const zub::Data<Concept<F, K>>& record, const Frame& frame)
{
    const auto lhs = frame.child(repository, record.lhs);
    const auto rhs = frame.child(repository, record.rhs);
    auto result = frame.template acquire_for_overwrite<ConceptTag>();
    combine_into(result->bits(), concept_bits(lhs), concept_bits(rhs), SetOperation<K> {});
    return result;
}

/// Every object not in the argument, in one pass.
template<typename F, typename Frame>
PooledDenotation<ConceptTag> evaluate_kind(const BasicConstructorRepository<F>& repository, const zub::Data<Concept<F, NegationTag>>& record, const Frame& frame)
{
    const auto arg = frame.child(repository, record.arg);
    auto result = frame.template acquire_for_overwrite<ConceptTag>();
    complement_into(result->bits(), concept_bits(arg));
    return result;
}

/// {a : row a of the role lhs passes the kind's test against rhs}: rhs is a
/// concept (value restriction, existential quantification) or a role, whose
/// row a is taken (role value map, agreement).
template<typename F, RowTestTag K, typename Frame>
PooledDenotation<ConceptTag> evaluate_kind(const BasicConstructorRepository<F>& repository, const zub::Data<Concept<F, K>>& record, const Frame& frame)
{
    auto result = frame.template acquire<ConceptTag>();
    const auto lhs = frame.child(repository, record.lhs);
    const auto rhs = frame.child(repository, record.rhs);
    const auto rows = role_rows(lhs);
    if constexpr (requires { concept_bits(rhs); })
    {
        const auto bits = concept_bits(rhs);
        set_where(result->bits(), [&](std::uint64_t a) { return RowTest<K>::holds(rows.row(a), bits); });
    }
    else
    {
        const auto others = role_rows(rhs);
        set_where(result->bits(), [&](std::uint64_t a) { return RowTest<K>::holds(rows.row(a), others.row(a)); });
    }
    return result;
}

/// {a : the number of successors of a (qualified: those in the concept)
/// compares with the bound `n` as the kind says}.
template<typename F, typename K, typename Frame>
    requires requires { CountBound<K>::holds(0, 0); }
PooledDenotation<ConceptTag> evaluate_kind(const BasicConstructorRepository<F>& repository, const zub::Data<Concept<F, K>>& record, const Frame& frame)
{
    auto result = frame.template acquire<ConceptTag>();
    const auto role = frame.child(repository, record.role);
    const auto rows = role_rows(role);
    if constexpr (is_qualified_v<K>)
    {
        const auto filler = frame.child(repository, record.concept_);
        const auto bits = concept_bits(filler);
        if (bits.size() != rows.size())
        {
            zub::throw_bitset_size_mismatch();
        }
        set_where(result->bits(),
                  [&](std::uint64_t a)
                  {
                      const auto row = rows.row(a);
                      std::uint64_t count = 0;
                      for (std::uint64_t k = 0, words = row.word_count(); k < words; ++k)
                      {
                          count += count_bits(row.data()[k] & bits.data()[k]);
                      }
                      return CountBound<K>::holds(count, record.n);
                  });
    }
    else
    {
        set_where(result->bits(), [&](std::uint64_t a) { return CountBound<K>::holds(saturating_count(words_of(rows.row(a))), record.n); });
    }
    return result;
}

/// {a : (a, o) is in R for every object o of the list}: all objects for an
/// empty list. Every object must be one of the planning repository's; an
/// object at or above n is no object of the state's task, lies in no row and
/// so makes the result empty.
template<typename F, typename Frame>
PooledDenotation<ConceptTag> evaluate_kind(const BasicConstructorRepository<F>& repository, const zub::Data<Concept<F, RoleFillersTag>>& record, const Frame& frame)
{
    auto result = frame.template acquire<ConceptTag>();
    const auto role = frame.child(repository, record.role);
    if (frame.object_count() == 0)
    {
        return result;
    }
    auto fillers = frame.template acquire<ConceptTag>();
    bool every_filler_is_an_object = true;
    for (const auto object : record.objects)
    {
        require_object(repository, object);
        every_filler_is_an_object = every_filler_is_an_object && object.value < frame.object_count();
        set_if_below_size(fillers->bits(), object.value);
    }
    if (!every_filler_is_an_object)
    {
        return result;
    }
    const auto rows = role_rows(role);
    const auto required = fillers->bits();
    set_where(result->bits(), [&](std::uint64_t a) { return required.is_subset_of(rows.row(a)); });
    return result;
}

/// The objects of the list; a repeated object counts once, objects at or
/// above n are ignored.
template<typename F, typename Frame>
PooledDenotation<ConceptTag> evaluate_kind(const BasicConstructorRepository<F>& repository, const zub::Data<Concept<F, OneOfTag>>& record, const Frame& frame)
{
    auto result = frame.template acquire<ConceptTag>();
    for (const auto object : record.objects)
    {
        require_object(repository, object);
        set_if_below_size(result->bits(), object.value);
    }
    return result;
}

/// The one object, or nothing when it lies at or above n.
template<typename F, typename Frame>
PooledDenotation<ConceptTag> evaluate_kind(const BasicConstructorRepository<F>& repository, const zub::Data<Concept<F, NominalTag>>& record, const Frame& frame)
{
    auto result = frame.template acquire<ConceptTag>();
    const auto object = record.object;
    require_object(repository, object);
    set_if_below_size(result->bits(), object.value);
    return result;
}

}
