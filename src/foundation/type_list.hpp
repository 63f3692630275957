#pragma once

#include <cstddef>
#include <type_traits>

namespace zub
{

template<typename... Ts>
struct TypeList
{
    static constexpr std::size_t size = sizeof...(Ts);
};

/// Position of T in Ts (the size when absent).
template<typename T, typename... Ts>
inline constexpr std::size_t type_position_v = []
{
    constexpr bool matches[] = { std::is_same_v<T, Ts>..., true };
    std::size_t i = 0;
    while (!matches[i])
    {
        ++i;
    }
    return i;
}();

template<typename T, typename... Ts>
inline constexpr bool contains_type_v = (std::is_same_v<T, Ts> || ...);

}
