#pragma once

// The kind functions of the Uns family's own numerical kinds: the constant
// and the saturating arithmetic. Both children of an operation are always
// computed, `lhs` first; each goes back to its pool as soon as its value is
// read.

#include "kr/dl/semantics/frame.hpp"
#include "kr/dl/semantics/evaluate_values.hpp"
#include "kr/dl/uns/evaluation/evaluate_booleans.hpp"
#include "kr/dl/uns/saturating_arithmetic.hpp"

#include <cstdint>

namespace talvo::kr::dl::semantics
{

template<typename F, typename Frame>
PooledDenotation<NumericalTag> evaluate_kind(const BasicConstructorRepository<F>&, const zub::Data<Numerical<F, NumericalConstantTag>>& record, const Frame& frame)
{
    return working_value<NumericalTag>(frame, static_cast<std::uint32_t>(record.identifier));
}

/// `lhs` op `rhs`, saturating at infinite (0xFFFFFFFF).
template<typename F, ArithmeticTag K, typename Frame>
PooledDenotation<NumericalTag> evaluate_kind(const BasicConstructorRepository<F>& repository, const zub::Data<Numerical<F, K>>& record, const Frame& frame)
{
    const std::uint32_t lhs = child_value(repository, record.lhs, frame);
    const std::uint32_t rhs = child_value(repository, record.rhs, frame);
    return working_value<NumericalTag>(frame, Arithmetic<K>::apply(lhs, rhs));
}

}
