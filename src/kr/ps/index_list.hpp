#pragma once

// Index lists that records keep as sets (a rule's conditions and effects, a
// sketch's rules, a module's members): their canonical form and their hash.

#include "foundation/hash.hpp"
#include "foundation/index.hpp"
#include "foundation/offset_vector.hpp"

#include <algorithm>
#include <cstdint>

namespace talvo::kr::ps
{

/// Puts `list` in canonical form in place: ascending, without duplicates, so
/// that two lists holding the same set become equal. A list that is already
/// ascending is not sorted; duplicates are dropped and the list shrunk only
/// where there are any.
template<typename List>
void canonicalize_index_list(List& list)
{
    const auto descent = std::adjacent_find(list.begin(), list.end(), [](const auto& previous, const auto& next) { return next < previous; });
    if (descent != list.end())
    {
        std::sort(list.begin(), list.end());
    }
    const auto last = std::unique(list.begin(), list.end());
    if (last != list.end())
    {
        list = List(list.begin(), last);
    }
}

/// The hash of an index list: 0 when empty, else the fold of every element's
/// index hash into a seed equal to the element count, without a final
/// addition.
template<typename T>
std::uint64_t hash_index_list(const zub::Vector<zub::Index<T>>& list) noexcept
{
    if (list.empty())
    {
        return 0;
    }
    std::uint64_t seed = list.size();
    for (const auto& element : list)
    {
        zub::hash_combine(seed, zub::Hash<zub::Index<T>> {}(element));
    }
    return seed;
}

}
