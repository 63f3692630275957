#pragma once

#include "foundation/errors.hpp"

namespace zub
{

/// `map.at(key)` of the flat hash maps, failing with the one message that
/// every checked look-up of the library reports.
template<typename Map, typename Key>
auto& checked_at(Map& map, const Key& key)
{
    auto it = map.find(key);
    if (it == map.end())
    {
        throw_missing_key();
    }
    return it->second;
}

}
