#pragma once

#include "foundation/comparison.hpp"

#include <cstdint>
#include <tuple>

namespace zub
{

template<typename T>
struct Index;

/// What every index handle offers: the MAX sentinel that names no record,
/// `is_max`, `max()`, and identity by value.
template<typename I>
struct IndexMixin : comparison::Mixin<I>
{
    constexpr bool is_max() const noexcept { return self().value == I::MAX; }
    static constexpr I max() noexcept { return I {}; }
    constexpr auto identifying_members() const noexcept { return std::tie(self().value); }

private:
    constexpr const I& self() const noexcept { return static_cast<const I&>(*this); }
};

/// The 32-bit number of one record of T in one repository.
template<typename T>
struct Index : IndexMixin<Index<T>>
{
    using Tag = T;
    using value_type = std::uint32_t;
    static constexpr value_type MAX = 0xFFFFFFFF;

    value_type value = MAX;

    constexpr Index() noexcept = default;
    constexpr explicit Index(value_type value_) noexcept : value(value_) {}
};

}
