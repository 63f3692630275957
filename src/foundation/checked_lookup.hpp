#pragma once

#include <stdexcept>

namespace zub
{

inline constexpr const char* missing_key_message = "phmap at(): lookup non-existent key";

[[noreturn]] inline void throw_missing_key() { throw std::out_of_range(missing_key_message); }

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
