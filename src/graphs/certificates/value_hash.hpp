#pragma once

#include "foundation/hash.hpp"

#include <array>
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <tuple>
#include <utility>
#include <vector>

namespace talvo::graphs
{

/// The hash of certificate and signature values and of their members: an
/// integer is its own value, a list or array folds its item hashes into its
/// length, a pair folds both hashes into 0, and a value class hashes as a
/// record of its identifying members (with the final fold of `zub::Hash`).
template<typename T>
struct ValueHash;

template<std::unsigned_integral T>
struct ValueHash<T>
{
    constexpr std::uint64_t operator()(T value) const noexcept { return value; }
};

template<typename Items>
constexpr std::uint64_t hash_items(const Items& items) noexcept
{
    std::uint64_t seed = items.size();
    for (const auto& item : items)
    {
        zub::hash_combine(seed, ValueHash<std::remove_cvref_t<decltype(item)>> {}(item));
    }
    return seed;
}

template<typename T, std::size_t N>
struct ValueHash<std::array<T, N>>
{
    constexpr std::uint64_t operator()(const std::array<T, N>& items) const noexcept { return hash_items(items); }
};

template<typename T>
struct ValueHash<std::vector<T>>
{
    constexpr std::uint64_t operator()(const std::vector<T>& items) const noexcept { return hash_items(items); }
};

template<typename First, typename Second>
struct ValueHash<std::pair<First, Second>>
{
    constexpr std::uint64_t operator()(const std::pair<First, Second>& pair) const noexcept
    {
        std::uint64_t seed = 0;
        zub::hash_combine(seed, ValueHash<First> {}(pair.first));
        zub::hash_combine(seed, ValueHash<Second> {}(pair.second));
        return seed;
    }
};

template<zub::HasIdentifyingMembers T>
struct ValueHash<T>
{
    constexpr std::uint64_t operator()(const T& value) const noexcept
    {
        const auto members = value.identifying_members();
        std::uint64_t seed = std::tuple_size_v<decltype(members)>;
        std::apply([&seed](const auto&... member)
                   { (zub::hash_combine(seed, ValueHash<std::remove_cvref_t<decltype(member)>> {}(member)), ...); },
                   members);
        std::uint64_t hash = 0;
        zub::hash_combine(hash, seed);
        return hash;
    }
};

}
