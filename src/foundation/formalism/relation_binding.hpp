#pragma once

#include "foundation/index.hpp"

#include <cstdint>

namespace zub::formalism
{

/// A relation R (predicate, function, action or axiom) applied to a row of
/// objects of `ObjectTag`.
template<typename R, typename ObjectTag>
struct RelationBinding
{
};

}

namespace zub
{

/// A binding is named by one 64-bit value: the relation's own symbol index in
/// the low half and the row among that relation's rows in the high half.
/// 0xFFFFFFFF in either half is never a binding.
template<typename R, typename ObjectTag>
struct Index<formalism::RelationBinding<R, ObjectTag>> : IndexMixin<Index<formalism::RelationBinding<R, ObjectTag>>>
{
    using Tag = formalism::RelationBinding<R, ObjectTag>;
    using value_type = std::uint64_t;
    static constexpr value_type MAX = ~value_type { 0 };
    static constexpr std::uint32_t half_max = 0xFFFFFFFF;

    value_type value = MAX;

    constexpr Index() noexcept = default;
    constexpr explicit Index(value_type value_) noexcept : value(value_) {}
    constexpr Index(std::uint32_t relation, std::uint32_t row) noexcept : value(relation | (value_type { row } << 32)) {}

    constexpr std::uint32_t get_relation() const noexcept { return static_cast<std::uint32_t>(value); }
    constexpr std::uint32_t get_row() const noexcept { return static_cast<std::uint32_t>(value >> 32); }
    constexpr bool is_binding() const noexcept { return get_relation() != half_max && get_row() != half_max; }
};

}
