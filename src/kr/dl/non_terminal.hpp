#pragma once

// The record of a grammar's non-terminals, shared by the feature grammar and
// its normal form: its own index, then its name. Records are keyed by the
// name alone.

#include "foundation/index.hpp"
#include "foundation/offset_string.hpp"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <tuple>

namespace talvo::kr::dl
{

/// The order of names: byte by byte, each byte taken as a signed 8-bit value
/// (so every byte of 0x80 or more orders before every ASCII byte), a proper
/// prefix before the longer name. -1, 0 or 1 as `lhs` orders before, with or
/// after `rhs`. The same on every platform, whatever the signedness of `char`.
inline int compare_names(std::string_view lhs, std::string_view rhs) noexcept
{
    const std::size_t common = std::min(lhs.size(), rhs.size());
    for (std::size_t i = 0; i < common; ++i)
    {
        const auto left = static_cast<std::int8_t>(static_cast<std::uint8_t>(lhs[i]));
        const auto right = static_cast<std::int8_t>(static_cast<std::uint8_t>(rhs[i]));
        if (left != right)
        {
            return left < right ? -1 : 1;
        }
    }
    if (lhs.size() == rhs.size())
    {
        return 0;
    }
    return lhs.size() < rhs.size() ? -1 : 1;
}

/// A named symbol of a grammar: equal names mean one non-terminal; records
/// order by `compare_names`.
template<typename Self>
struct NonTerminalData
{
    zub::Index<Self> index;
    zub::String name;

    auto identifying_members() const noexcept { return std::tie(name); }

    friend int three_way(const NonTerminalData& lhs, const NonTerminalData& rhs) noexcept { return compare_names(lhs.name.view(), rhs.name.view()); }
    friend bool operator==(const NonTerminalData& lhs, const NonTerminalData& rhs) noexcept { return lhs.name == rhs.name; }
    friend bool operator<(const NonTerminalData& lhs, const NonTerminalData& rhs) noexcept { return three_way(lhs, rhs) < 0; }
    friend bool operator<=(const NonTerminalData& lhs, const NonTerminalData& rhs) noexcept { return three_way(lhs, rhs) <= 0; }
    friend bool operator>(const NonTerminalData& lhs, const NonTerminalData& rhs) noexcept { return three_way(lhs, rhs) > 0; }
    friend bool operator>=(const NonTerminalData& lhs, const NonTerminalData& rhs) noexcept { return three_way(lhs, rhs) >= 0; }
};

}
