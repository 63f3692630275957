#pragma once

// ADAPTER for the lead to fold into foundation/hash.hpp: the integral `Hash`
// applies std::make_unsigned, which is ill-formed for bool, and literal
// records hold a bool polarity. A bool member hashes to 0 or 1.

#include "foundation/hash.hpp"

namespace zub
{
template<>
struct Hash<bool>
{
    constexpr std::uint64_t operator()(bool value) const noexcept { return value ? 1 : 0; }
};
}
