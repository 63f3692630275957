#pragma once

// The declarations of the Ext family: the registers (of concepts and roles)
// and the call arguments (of every category) that its reference kinds and the
// modules of the extended policies name. A declaration is a name and an
// identifier (a register slot, or a position among the call arguments of its
// category); it is interned in the Ext constructor repository, one table per
// declaration type, and is the same declaration wherever name and identifier
// are equal.

#include "foundation/data.hpp"
#include "foundation/index.hpp"
#include "foundation/offset_string.hpp"
#include "foundation/offset_string_format.hpp"
#include "foundation/view.hpp"
#include "kr/dl/category_tags.hpp"
#include "kr/dl/ext/errors.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <tuple>

namespace talvo::kr::dl
{

template<typename F>
class BasicConstructorRepository;

/// A call argument of category C.
template<typename C>
struct Argument
{
};

/// A register of category C (concepts and roles only).
template<typename C>
struct Register
{
};

/// The position of an argument among the call arguments of category C: any
/// 32-bit value, MAX (the default) for none.
template<typename C>
struct ArgumentIdentifier : zub::IndexMixin<ArgumentIdentifier<C>>
{
    using value_type = std::uint32_t;
    static constexpr value_type MAX = 0xFFFFFFFF;

    value_type value = MAX;

    constexpr ArgumentIdentifier() noexcept = default;
    constexpr explicit ArgumentIdentifier(value_type value_) noexcept : value(value_) {}
};

/// The slot of a register of category C: 0 to `count - 1`, or MAX (the
/// default) for none. No identifier holds another value.
template<typename C>
struct RegisterIdentifier : zub::IndexMixin<RegisterIdentifier<C>>
{
    using value_type = std::uint32_t;
    static constexpr value_type MAX = 0xFFFFFFFF;
    /// The number of register slots of each category.
    static constexpr value_type count = 4;

    value_type value = MAX;

    constexpr RegisterIdentifier() noexcept = default;
    /// Throws `std::out_of_range` "Register identifier index is out of
    /// range." for a value that is neither a slot nor MAX.
    constexpr explicit RegisterIdentifier(value_type value_) : value(checked(value_)) {}

private:
    static constexpr value_type checked(value_type value)
    {
        if (value >= count && value != MAX)
        {
            throw_register_identifier_out_of_range();
        }
        return value;
    }
};

/// What a declaration type is: its category, its identifier type and the word
/// that names its kind in messages ("register", "argument").
template<typename D>
struct DeclarationTraits;

template<typename C>
struct DeclarationTraits<Argument<C>>
{
    using category = C;
    using Identifier = ArgumentIdentifier<C>;
    static constexpr std::string_view kind = "argument";
};

template<typename C>
struct DeclarationTraits<Register<C>>
{
    using category = C;
    using Identifier = RegisterIdentifier<C>;
    static constexpr std::string_view kind = "register";
};

/// The declaration types: arguments and registers.
template<typename D>
concept Declaration = requires { typename DeclarationTraits<D>::Identifier; };

/// Compares two names byte by byte, each byte taken as a signed 8-bit number
/// (so bytes of non-ASCII characters sort before ASCII ones), a proper prefix
/// first: negative, zero or positive.
constexpr int compare_signed_bytes(std::string_view lhs, std::string_view rhs) noexcept
{
    const std::size_t common = std::min(lhs.size(), rhs.size());
    for (std::size_t i = 0; i < common; ++i)
    {
        const auto left = static_cast<std::int8_t>(lhs[i]);
        const auto right = static_cast<std::int8_t>(rhs[i]);
        if (left != right)
        {
            return left < right ? -1 : 1;
        }
    }
    return lhs.size() == rhs.size() ? 0 : (lhs.size() < rhs.size() ? -1 : 1);
}

/// The record of a declaration D: its own index, then its name (every byte
/// kept) and its identifier. Records are equal, ordered and hashed by (name,
/// identifier), never by their index: names in signed byte order, then
/// identifiers as unsigned numbers.
template<typename D>
struct DeclarationData
{
    using Identifier = typename DeclarationTraits<D>::Identifier;

    zub::Index<D> index;
    zub::String name;
    Identifier identifier;

    auto identifying_members() const noexcept { return std::tie(name, identifier); }
    auto identifying_members() noexcept { return std::tie(name, identifier); }

    /// -1 when lhs orders first, 1 when rhs does, else 0.
    friend int three_way(const DeclarationData& lhs, const DeclarationData& rhs) noexcept
    {
        if (const int names = compare_signed_bytes(lhs.name.view(), rhs.name.view()); names != 0)
        {
            return names < 0 ? -1 : 1;
        }
        if (lhs.identifier.value != rhs.identifier.value)
        {
            return lhs.identifier.value < rhs.identifier.value ? -1 : 1;
        }
        return 0;
    }

    friend bool operator==(const DeclarationData& lhs, const DeclarationData& rhs) noexcept { return lhs.identifying_members() == rhs.identifying_members(); }
    friend bool operator<(const DeclarationData& lhs, const DeclarationData& rhs) noexcept { return three_way(lhs, rhs) < 0; }
    friend bool operator<=(const DeclarationData& lhs, const DeclarationData& rhs) noexcept { return three_way(lhs, rhs) <= 0; }
    friend bool operator>(const DeclarationData& lhs, const DeclarationData& rhs) noexcept { return three_way(lhs, rhs) > 0; }
    friend bool operator>=(const DeclarationData& lhs, const DeclarationData& rhs) noexcept { return three_way(lhs, rhs) >= 0; }
};

/// The text of a stored declaration: its name as stored, without quotes or
/// escapes. A missing record throws `std::out_of_range` "Symbol index not
/// found in local repository.".
template<typename D, typename F>
    requires requires { typename DeclarationTraits<D>::Identifier; }
std::string to_string(const zub::View<zub::Index<D>, BasicConstructorRepository<F>>& view)
{
    return fmt::format("{}", view.get_data().name);
}

}

namespace zub
{

template<typename C>
struct Data<talvo::kr::dl::Argument<C>> : talvo::kr::dl::DeclarationData<talvo::kr::dl::Argument<C>>
{
};

template<typename C>
struct Data<talvo::kr::dl::Register<C>> : talvo::kr::dl::DeclarationData<talvo::kr::dl::Register<C>>
{
};

}
