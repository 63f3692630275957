#pragma once

// The kind functions of the Uns family's own boolean kinds: the comparisons
// of two booleans or two numericals, the constant and the connectives. Both
// children of a two-child kind are always computed, `lhs` first, so that a
// failure in `rhs` is met even when `lhs` decides the value; each child goes
// back to its pool as soon as its value is read.

#include "kr/dl/semantics/frame.hpp"
#include "kr/dl/semantics/evaluate_values.hpp"
#include "kr/dl/uns/saturating_arithmetic.hpp"

#include <cstdint>

namespace talvo::kr::dl::semantics
{

/// The value of a boolean or numerical child, its working denotation given back.
template<typename F, typename C, typename Frame>
auto child_value(const BasicConstructorRepository<F>& repository, zub::Index<Constructor<F, C>> index, const Frame& frame)
{
    return frame.child(repository, index)->value;
}

/// `lhs` compared with `rhs` as unsigned numbers: booleans as 0 and 1,
/// numericals as 32-bit values (infinite above every finite value).
template<typename F, ComparisonTag K, typename Frame>
PooledDenotation<BooleanTag> evaluate_kind(const BasicConstructorRepository<F>& repository, const zub::Data<Boolean<F, K>>& record, const Frame& frame)
{
    const std::uint32_t lhs = child_value(repository, record.lhs, frame);
    const std::uint32_t rhs = child_value(repository, record.rhs, frame);
    return working_value<BooleanTag>(frame, Comparison<K>::holds(lhs, rhs));
}

template<typename F, typename Frame>
PooledDenotation<BooleanTag> evaluate_kind(const BasicConstructorRepository<F>&, const zub::Data<Boolean<F, BooleanConstantTag>>& record, const Frame& frame)
{
    return working_value<BooleanTag>(frame, record.identifier);
}

/// `lhs` and (or) `rhs`.
template<typename F, ConnectiveTag K, typename Frame>
PooledDenotation<BooleanTag> evaluate_kind(const BasicConstructorRepository<F>& repository, const zub::Data<Boolean<F, K>>& record, const Frame& frame)
{
    const bool lhs = child_value(repository, record.lhs, frame);
    const bool rhs = child_value(repository, record.rhs, frame);
    return working_value<BooleanTag>(frame, Connective<K>::apply(lhs, rhs));
}

template<typename F, typename Frame>
PooledDenotation<BooleanTag> evaluate_kind(const BasicConstructorRepository<F>& repository, const zub::Data<Boolean<F, NotTag>>& record, const Frame& frame)
{
    return working_value<BooleanTag>(frame, !child_value(repository, record.arg, frame));
}

}
