#pragma once

#include <cstddef>
#include <type_traits>
#include <utility>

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

template<typename... Lists>
struct TypeListConcat;

template<>
struct TypeListConcat<>
{
    using type = TypeList<>;
};

template<typename... Ts>
struct TypeListConcat<TypeList<Ts...>>
{
    using type = TypeList<Ts...>;
};

template<typename... Ts, typename... Us, typename... Rest>
struct TypeListConcat<TypeList<Ts...>, TypeList<Us...>, Rest...>
{
    using type = typename TypeListConcat<TypeList<Ts..., Us...>, Rest...>::type;
};

/// Position of T in the type list `List` (its size when absent).
template<typename T, typename List>
struct TypeListPosition;
template<typename T, typename... Ts>
struct TypeListPosition<T, TypeList<Ts...>>
{
    static constexpr std::size_t value = type_position_v<T, Ts...>;
};
template<typename T, typename List>
inline constexpr std::size_t type_list_position_v = TypeListPosition<T, List>::value;

namespace detail
{
template<std::size_t I, typename T>
struct Positioned
{
    using type = T;
};
template<typename Positions, typename... Ts>
struct PositionedAll;
template<std::size_t... Is, typename... Ts>
struct PositionedAll<std::index_sequence<Is...>, Ts...> : Positioned<Is, Ts>...
{
};
template<std::size_t I, typename T>
Positioned<I, T> select_positioned(const Positioned<I, T>&);
}

/// The type at position I of the type list `List`.
template<std::size_t I, typename List>
struct TypeListAt;
template<std::size_t I, typename... Ts>
    requires(I < sizeof...(Ts))
struct TypeListAt<I, TypeList<Ts...>>
{
    using type = typename decltype(detail::select_positioned<I>(std::declval<const detail::PositionedAll<std::index_sequence_for<Ts...>, Ts...>&>()))::type;
};
template<std::size_t I, typename List>
using type_list_at_t = typename TypeListAt<I, List>::type;

/// Calls `f.template operator()<T>()` for each type T of the list, in order.
template<typename... Ts, typename F>
constexpr void for_each_type(TypeList<Ts...>, F&& f)
{
    (f.template operator()<Ts>(), ...);
}

/// The type lists joined in order.
template<typename... Lists>
using concat_t = typename TypeListConcat<Lists...>::type;

}
