#pragma once

#include "foundation/murmur_hash.hpp"

#include <bit>
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <tuple>
#include <functional>
#include <type_traits>

namespace zub
{

inline constexpr std::uint64_t hash_golden_ratio = 0x9e3779b9;

/// Folds one member hash into a seed.
constexpr void hash_combine(std::uint64_t& seed, std::uint64_t member_hash) noexcept
{
    seed ^= member_hash + hash_golden_ratio + (seed << 6) + (seed >> 2);
}

/// The identity of a value is the ordered tuple of references that
/// `identifying_members()` returns; records exclude their own index from it.
template<typename T>
concept HasIdentifyingMembers = requires(const T& value) { value.identifying_members(); };

/// The hasher of every type stored in hash containers. Types with identifying
/// members hash as a record of them; integers and enumerations hash to their
/// value; other types specialise it.
template<typename T>
struct Hash;

template<typename T>
struct EqualTo;

/// The record hash: the member count as seed, each member's `Hash` folded in
/// declaration order. Callers that want the `Hash` of the record add the
/// final fold into 0 (`Hash` does).
template<typename... Members>
constexpr std::uint64_t record_hash(const std::tuple<Members...>& members) noexcept
{
    std::uint64_t seed = sizeof...(Members);
    std::apply(
        [&seed](const auto&... member)
        {
            (hash_combine(seed, Hash<std::unwrap_reference_t<std::remove_cvref_t<decltype(member)>>> {}(member)), ...);
        },
        members);
    return seed;
}

/// `Hash` of a value whose identity is the given members.
template<typename... Members>
constexpr std::uint64_t hash_members(const std::tuple<Members...>& members) noexcept
{
    std::uint64_t seed = 0;
    hash_combine(seed, record_hash(members));
    return seed;
}

template<typename T>
    requires HasIdentifyingMembers<T>
struct Hash<T>
{
    constexpr std::uint64_t operator()(const T& value) const noexcept { return hash_members(value.identifying_members()); }
};

template<typename T>
    requires(std::integral<T> || std::is_enum_v<T>)
struct Hash<T>
{
    constexpr std::uint64_t operator()(T value) const noexcept
    {
        if constexpr (std::is_same_v<T, bool>)
        {
            return value ? 1 : 0;
        }
        else if constexpr (std::is_enum_v<T>)
        {
            return static_cast<std::uint64_t>(static_cast<std::make_unsigned_t<std::underlying_type_t<T>>>(value));
        }
        else
        {
            return static_cast<std::uint64_t>(static_cast<std::make_unsigned_t<T>>(value));
        }
    }
};

template<>
struct Hash<std::string_view>
{
    std::uint64_t operator()(std::string_view text) const noexcept { return hash_text(text); }
};

template<>
struct Hash<std::string>
{
    std::uint64_t operator()(const std::string& text) const noexcept { return hash_text(text); }
};

/// Floating values hash by their bits, with all zeros and all NaNs alike.
template<>
struct Hash<double>
{
    std::uint64_t operator()(double value) const noexcept
    {
        if (value == 0.0)
        {
            return 0;
        }
        if (value != value)
        {
            return 0x9e3779b97f4a7c15ULL;
        }
        return std::bit_cast<std::uint64_t>(value);
    }
};

template<typename T>
struct EqualTo
{
    constexpr bool operator()(const T& lhs, const T& rhs) const
    {
        if constexpr (HasIdentifyingMembers<T>)
        {
            return lhs.identifying_members() == rhs.identifying_members();
        }
        else
        {
            return lhs == rhs;
        }
    }
};

/// Hash of a vector of 32-bit words (the interned word-vector pool): the word
/// count as seed, each word folded in, no final fold.
inline constexpr std::uint64_t hash_words(std::span<const std::uint32_t> words) noexcept
{
    std::uint64_t seed = words.size();
    for (const auto word : words)
    {
        hash_combine(seed, word);
    }
    return seed;
}

}
