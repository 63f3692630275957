#pragma once

// The arithmetic and comparisons of Uns numerical values: unsigned 32-bit
// numbers where 0xFFFFFFFF stands for infinite. No operation wraps around and
// none fails: an overflow and a division by zero give infinite. Infinite
// compares greater than every finite value and equal to itself, so the
// comparisons are the plain unsigned ones.

#include "kr/dl/kind_tags.hpp"
#include "kr/dl/semantics/denotations.hpp"

#include <algorithm>
#include <cstdint>

namespace talvo::kr::dl::semantics
{

/// `value`, or infinite when it does not fit below 0xFFFFFFFF.
constexpr std::uint32_t saturate(std::uint64_t value) noexcept
{
    return value >= infinite_value ? infinite_value : static_cast<std::uint32_t>(value);
}

/// Infinite when either is infinite or the sum reaches 0xFFFFFFFF.
constexpr std::uint32_t saturating_add(std::uint32_t lhs, std::uint32_t rhs) noexcept
{
    return saturate(std::uint64_t { lhs } + rhs);
}

/// Infinite when `lhs` is infinite; else 0 when `lhs` < `rhs` (also for an
/// infinite `rhs`); else the difference.
constexpr std::uint32_t saturating_sub(std::uint32_t lhs, std::uint32_t rhs) noexcept
{
    if (lhs == infinite_value)
    {
        return infinite_value;
    }
    return lhs < rhs ? 0 : lhs - rhs;
}

/// 0 when either is 0 (also against infinite); else infinite when either is
/// infinite or the product reaches 0xFFFFFFFF.
constexpr std::uint32_t saturating_mul(std::uint32_t lhs, std::uint32_t rhs) noexcept
{
    return saturate(std::uint64_t { lhs } * rhs);
}

/// Infinite when `lhs` is infinite or `rhs` is 0; else the truncated quotient
/// (a finite value divided by infinite is 0).
constexpr std::uint32_t saturating_div(std::uint32_t lhs, std::uint32_t rhs) noexcept
{
    return lhs == infinite_value || rhs == 0 ? infinite_value : lhs / rhs;
}

/// The operation of an arithmetic kind tag, as `apply(lhs, rhs)`.
template<typename K>
struct Arithmetic;
template<>
struct Arithmetic<AddTag>
{
    static constexpr std::uint32_t apply(std::uint32_t lhs, std::uint32_t rhs) noexcept { return saturating_add(lhs, rhs); }
};
template<>
struct Arithmetic<SubTag>
{
    static constexpr std::uint32_t apply(std::uint32_t lhs, std::uint32_t rhs) noexcept { return saturating_sub(lhs, rhs); }
};
template<>
struct Arithmetic<MulTag>
{
    static constexpr std::uint32_t apply(std::uint32_t lhs, std::uint32_t rhs) noexcept { return saturating_mul(lhs, rhs); }
};
template<>
struct Arithmetic<DivTag>
{
    static constexpr std::uint32_t apply(std::uint32_t lhs, std::uint32_t rhs) noexcept { return saturating_div(lhs, rhs); }
};
template<>
struct Arithmetic<MinTag>
{
    static constexpr std::uint32_t apply(std::uint32_t lhs, std::uint32_t rhs) noexcept { return std::min(lhs, rhs); }
};
template<>
struct Arithmetic<MaxTag>
{
    static constexpr std::uint32_t apply(std::uint32_t lhs, std::uint32_t rhs) noexcept { return std::max(lhs, rhs); }
};

template<typename K>
concept ArithmeticTag = requires { Arithmetic<K>::apply(0, 0); };

/// The relation of a comparison kind tag, as `holds(lhs, rhs)` on unsigned
/// values: booleans as 0 and 1 (false < true), numericals as they are.
template<typename K>
struct Comparison;
template<>
struct Comparison<BooleanEqTag>
{
    static constexpr bool holds(std::uint32_t lhs, std::uint32_t rhs) noexcept { return lhs == rhs; }
};
template<>
struct Comparison<BooleanNeTag>
{
    static constexpr bool holds(std::uint32_t lhs, std::uint32_t rhs) noexcept { return lhs != rhs; }
};
template<>
struct Comparison<BooleanLtTag>
{
    static constexpr bool holds(std::uint32_t lhs, std::uint32_t rhs) noexcept { return lhs < rhs; }
};
template<>
struct Comparison<BooleanLeTag>
{
    static constexpr bool holds(std::uint32_t lhs, std::uint32_t rhs) noexcept { return lhs <= rhs; }
};
template<>
struct Comparison<BooleanGtTag>
{
    static constexpr bool holds(std::uint32_t lhs, std::uint32_t rhs) noexcept { return lhs > rhs; }
};
template<>
struct Comparison<BooleanGeTag>
{
    static constexpr bool holds(std::uint32_t lhs, std::uint32_t rhs) noexcept { return lhs >= rhs; }
};
template<>
struct Comparison<NumericalEqTag> : Comparison<BooleanEqTag>
{
};
template<>
struct Comparison<NumericalNeTag> : Comparison<BooleanNeTag>
{
};
template<>
struct Comparison<NumericalLtTag> : Comparison<BooleanLtTag>
{
};
template<>
struct Comparison<NumericalLeTag> : Comparison<BooleanLeTag>
{
};
template<>
struct Comparison<NumericalGtTag> : Comparison<BooleanGtTag>
{
};
template<>
struct Comparison<NumericalGeTag> : Comparison<BooleanGeTag>
{
};

template<typename K>
concept ComparisonTag = requires { Comparison<K>::holds(0, 0); };

/// The connective of a two-child boolean kind tag, as `apply(lhs, rhs)`.
template<typename K>
struct Connective;
template<>
struct Connective<AndTag>
{
    static constexpr bool apply(bool lhs, bool rhs) noexcept { return lhs && rhs; }
};
template<>
struct Connective<OrTag>
{
    static constexpr bool apply(bool lhs, bool rhs) noexcept { return lhs || rhs; }
};

template<typename K>
concept ConnectiveTag = requires { Connective<K>::apply(false, false); };

}
