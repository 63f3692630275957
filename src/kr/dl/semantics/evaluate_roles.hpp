#pragma once

// The kind functions of the Base role kinds, for every family that has them
// and every frame. Each receives its kind record (the engine looked it up),
// takes its own working role (n rows of ceil(n/32) words) from the frame,
// obtains its children in field order, and fills its result; children go
// back when the function returns or throws.

#include "kr/dl/semantics/frame.hpp"

#include <cstdint>
#include <span>

namespace talvo::kr::dl::semantics
{

/// Every pair.
template<typename F, typename Frame>
PooledDenotation<RoleTag> evaluate_kind(const BasicConstructorRepository<F>&, const zub::Data<Role<F, UniversalTag>>&, const Frame& frame)
{
    auto result = frame.template acquire<RoleTag>();
    const auto rows = result->rows();
    for (std::uint64_t a = 0; a < rows.size(); ++a)
    {
        fill(rows.row(a));
    }
    return result;
}

/// Atomic state kinds: P = the pairs (argument 0, argument 1) of the state's
/// atoms of the predicate; P for polarity true, every other pair for
/// polarity false. Atomic goal kinds: the pairs of the goal's atoms of the
/// predicate with the record's polarity, never complemented.
template<typename F, AtomicKindTag K, typename Frame>
PooledDenotation<RoleTag> evaluate_kind(const BasicConstructorRepository<F>&, const zub::Data<Role<F, K>>& record, const Frame& frame)
{
    using Kind = AtomicKind<K>;
    auto result = frame.template acquire<RoleTag>();
    const auto rows = result->rows();
    Kind::for_each_atom(frame,
                        record.predicate,
                        record.polarity,
                        [&](std::span<const std::uint32_t> objects)
                        {
                            add_first_pair(rows, objects);
                            return true;
                        });
    if (Kind::complements && !record.polarity)
    {
        for (std::uint64_t a = 0; a < rows.size(); ++a)
        {
            rows.row(a).flip();
        }
    }
    return result;
}

/// lhs and (intersection) or or (union) rhs, in one pass over whole words
/// into a working role whose words are not cleared first.
template<typename F, SetOperationTag K, typename Frame>
PooledDenotation<RoleTag> evaluate_kind(const BasicConstructorRepository<F>& repository, const zub::Data<Role<F, K>>& record, const Frame& frame)
{
    const auto lhs = frame.child(repository, record.lhs);
    const auto rhs = frame.child(repository, record.rhs);
    auto result = frame.template acquire_for_overwrite<RoleTag>();
    combine_into(result->rows().flat(), role_rows(lhs).flat(), role_rows(rhs).flat(), SetOperation<K> {});
    return result;
}

/// Every pair not in the argument, each row in one pass.
template<typename F, typename Frame>
PooledDenotation<RoleTag> evaluate_kind(const BasicConstructorRepository<F>& repository, const zub::Data<Role<F, ComplementTag>>& record, const Frame& frame)
{
    const auto arg = frame.child(repository, record.arg);
    auto result = frame.template acquire_for_overwrite<RoleTag>();
    const auto rows = result->rows();
    const auto source = role_rows(arg);
    for (std::uint64_t a = 0; a < rows.size(); ++a)
    {
        complement_into(rows.row(a), source.row(a));
    }
    return result;
}

/// {(b, a) : (a, b) in the argument}.
template<typename F, typename Frame>
PooledDenotation<RoleTag> evaluate_kind(const BasicConstructorRepository<F>& repository, const zub::Data<Role<F, InverseTag>>& record, const Frame& frame)
{
    auto result = frame.template acquire<RoleTag>();
    const auto arg = frame.child(repository, record.arg);
    const auto rows = result->rows();
    const auto source = role_rows(arg);
    for (std::uint64_t a = 0; a < source.size(); ++a)
    {
        for_each_member(source.row(a), [&](std::uint64_t b) { set_if_below_size(rows.row(b), a); });
    }
    return result;
}

/// {(a, d) : (a, b) in lhs and (b, d) in rhs for some b}.
template<typename F, typename Frame>
PooledDenotation<RoleTag> evaluate_kind(const BasicConstructorRepository<F>& repository, const zub::Data<Role<F, CompositionTag>>& record, const Frame& frame)
{
    auto result = frame.template acquire<RoleTag>();
    const auto lhs = frame.child(repository, record.lhs);
    const auto rhs = frame.child(repository, record.rhs);
    const auto rows = result->rows();
    const auto first = role_rows(lhs);
    const auto second = role_rows(rhs);
    for (std::uint64_t a = 0; a < rows.size(); ++a)
    {
        auto row = rows.row(a);
        for_each_member(first.row(a), [&](std::uint64_t b) { row |= second.row(b); });
    }
    return result;
}

/// Copies the argument's rows into `rows` and closes them transitively in
/// place (Warshall, pivot outermost): row j takes row k whenever (j, k) holds.
template<typename Argument>
void close_transitively(RoleRows rows, const Argument& arg)
{
    rows.flat().assign(role_rows(arg).flat());
    for (std::uint64_t k = 0; k < rows.size(); ++k)
    {
        const auto pivot = rows.row(k);
        for (std::uint64_t j = 0; j < rows.size(); ++j)
        {
            if (rows.test(j, k))
            {
                rows.row(j).merge_row(pivot);
            }
        }
    }
}

/// The smallest transitive relation containing the argument.
template<typename F, typename Frame>
PooledDenotation<RoleTag> evaluate_kind(const BasicConstructorRepository<F>& repository, const zub::Data<Role<F, TransitiveClosureTag>>& record, const Frame& frame)
{
    auto result = frame.template acquire<RoleTag>();
    const auto arg = frame.child(repository, record.arg);
    close_transitively(result->rows(), arg);
    return result;
}

/// The transitive closure plus (a, a) for every object a.
template<typename F, typename Frame>
PooledDenotation<RoleTag> evaluate_kind(const BasicConstructorRepository<F>& repository, const zub::Data<Role<F, ReflexiveTransitiveClosureTag>>& record, const Frame& frame)
{
    auto result = frame.template acquire<RoleTag>();
    const auto arg = frame.child(repository, record.arg);
    const auto rows = result->rows();
    close_transitively(rows, arg);
    for (std::uint64_t a = 0; a < rows.size(); ++a)
    {
        set_if_below_size(rows.row(a), a);
    }
    return result;
}

/// {(a, b) in lhs : b in rhs}.
template<typename F, typename Frame>
PooledDenotation<RoleTag> evaluate_kind(const BasicConstructorRepository<F>& repository, const zub::Data<Role<F, RestrictionTag>>& record, const Frame& frame)
{
    const auto role = frame.child(repository, record.lhs);
    const auto filler = frame.child(repository, record.rhs);
    auto result = frame.template acquire_for_overwrite<RoleTag>();
    const auto rows = result->rows();
    const auto source = role_rows(role);
    const auto bits = concept_bits(filler);
    for (std::uint64_t a = 0; a < rows.size(); ++a)
    {
        combine_into(rows.row(a), source.row(a), bits, SetOperation<IntersectionTag> {});
    }
    return result;
}

/// {(a, a) : a in the argument}.
template<typename F, typename Frame>
PooledDenotation<RoleTag> evaluate_kind(const BasicConstructorRepository<F>& repository, const zub::Data<Role<F, IdentityTag>>& record, const Frame& frame)
{
    auto result = frame.template acquire<RoleTag>();
    const auto arg = frame.child(repository, record.arg);
    const auto rows = result->rows();
    for_each_member(concept_bits(arg), [&](std::uint64_t a) { set_if_below_size(rows.row(a), a); });
    return result;
}

}
