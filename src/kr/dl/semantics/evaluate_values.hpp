#pragma once

// The kind functions of the Base boolean and numerical kinds, for every
// family that has them and every frame. Each computes its value first
// (children in field order, given back as soon as they are read), then takes
// its working value from the frame.

#include "kr/dl/semantics/frame.hpp"

#include <cstdint>
#include <span>

namespace talvo::kr::dl::semantics
{

/// A working boolean or numerical holding `value`.
template<typename C, typename Frame, typename Value>
PooledDenotation<C> working_value(const Frame& frame, Value value)
{
    auto result = frame.template acquire<C>();
    result->value = value;
    return result;
}

/// Atomic state kinds: whether the state holds an atom of the predicate
/// (polarity true) or holds none (polarity false). Atomic goal kinds: whether
/// the goal names an atom of the predicate with the record's polarity, never
/// negated; the state plays no part.
template<typename F, AtomicKindTag K, typename Frame>
PooledDenotation<BooleanTag> evaluate_kind(const BasicConstructorRepository<F>&, const zub::Data<Boolean<F, K>>& record, const Frame& frame)
{
    using Kind = AtomicKind<K>;
    bool found = false;
    Kind::for_each_atom(frame,
                        record.predicate,
                        record.polarity,
                        [&](std::span<const std::uint32_t>)
                        {
                            found = true;
                            return false;
                        });
    return working_value<BooleanTag>(frame, Kind::complements ? found == record.polarity : found);
}

/// Whether the concept or role holds anything.
template<typename F, typename Frame>
PooledDenotation<BooleanTag> evaluate_kind(const BasicConstructorRepository<F>& repository, const zub::Data<Boolean<F, NonemptyTag>>& record, const Frame& frame)
{
    const bool value = record.arg.apply([&](const auto& child) { return any_set(all_words(frame.child(repository, child))); });
    return working_value<BooleanTag>(frame, value);
}

/// The number of objects of a concept or pairs of a role (stopping at
/// 4294967295).
template<typename F, typename Frame>
PooledDenotation<NumericalTag> evaluate_kind(const BasicConstructorRepository<F>& repository, const zub::Data<Numerical<F, CountTag>>& record, const Frame& frame)
{
    const auto value = record.arg.apply([&](const auto& child) { return saturating_count(all_words(frame.child(repository, child))); });
    return working_value<NumericalTag>(frame, value);
}

/// The fewest steps of `rows` from an object of `from` to an object of `to`
/// (breadth-first, objects of `to` never expanded); infinite when none is
/// reachable. `from` and `to` share no object and are not empty.
inline std::uint32_t shortest_distance(zub::ConstBitsetSpan from, ConstRoleRows rows, zub::ConstBitsetSpan to, DistanceBuffers& buffers)
{
    auto& queue = buffers.queue;
    auto& distances = buffers.distances;
    queue.clear();
    queue.reserve(rows.size());
    distances.assign(rows.size(), infinite_value);
    for_each_member(from,
                    [&](std::uint64_t object)
                    {
                        queue.push_back(static_cast<std::uint32_t>(object));
                        distances[object] = 0;
                    });
    for (std::uint64_t next = 0; next < queue.size(); ++next)
    {
        const auto object = queue[next];
        const auto distance = distances[object] + 1;
        const auto row = rows.row(object);
        for (auto successor = row.find_first(); successor != zub::ConstBitsetSpan::npos; successor = row.find_next(successor))
        {
            if (distances[successor] != infinite_value)
            {
                continue;
            }
            distances[successor] = distance;
            if (to.test(successor))
            {
                return distance;
            }
            queue.push_back(static_cast<std::uint32_t>(successor));
        }
    }
    return infinite_value;
}

/// The fewest `mid` steps from an object of `lhs` to one of `rhs`: infinite
/// when either is empty (`lhs` first; `mid` and, for an empty `lhs`, `rhs`
/// are then not evaluated), 0 when they share an object.
template<typename F, typename Frame>
PooledDenotation<NumericalTag> evaluate_kind(const BasicConstructorRepository<F>& repository, const zub::Data<Numerical<F, DistanceTag>>& record, const Frame& frame)
{
    const auto value = [&]() -> std::uint32_t
    {
        const auto lhs = frame.child(repository, record.lhs);
        const auto from = concept_bits(lhs);
        if (!any_set(words_of(from)))
        {
            return infinite_value;
        }
        const auto rhs = frame.child(repository, record.rhs);
        const auto to = concept_bits(rhs);
        if (!any_set(words_of(to)))
        {
            return infinite_value;
        }
        if (from.intersects(to))
        {
            return 0;
        }
        const auto mid = frame.child(repository, record.mid);
        const auto rows = role_rows(mid);
        if (rows.size() != from.size())
        {
            zub::throw_bitset_size_mismatch();
        }
        return shortest_distance(from, rows, to, frame.buffers());
    }();
    return working_value<NumericalTag>(frame, value);
}

}
