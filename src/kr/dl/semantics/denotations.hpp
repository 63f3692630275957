#pragma once

// The values of constructors on one planning state. Objects are numbered by
// their index in the planning repository, the domain's constants first, then
// the task's objects: n of them. A concept is a set of objects over
// ceil(n/32) 32-bit words (object i is bit i mod 32 of word i/32, least
// significant first), a role n such rows (row a holds the b with (a, b) in
// the role), a boolean a truth value, a numerical an unsigned 32-bit number
// in which 0xFFFFFFFF means infinite. Bits at n and above of a row's last
// word are zero.

#include "foundation/comparison.hpp"
#include "foundation/data.hpp"
#include "foundation/index.hpp"
#include "foundation/view.hpp"
#include "kr/dl/category_tags.hpp"

#include <cstdint>
#include <tuple>
#include <type_traits>

namespace talvo::kr::dl::semantics
{

/// The interned denotation of category C.
template<typename C>
struct Denotation
{
};

/// The infinite numerical value.
inline constexpr std::uint32_t infinite_value = 0xFFFFFFFF;

/// Words per row (or per concept) of a denotation over n objects.
constexpr std::uint64_t words_per_row(std::uint64_t object_count) noexcept { return (object_count + 31) / 32; }

/// The one of four per-category members (boolean, numerical, concept, role)
/// that belongs to category C.
template<typename C, typename B, typename N, typename K, typename R>
constexpr auto& by_category(B& boolean, N& numerical, K& concept_, R& role) noexcept
{
    if constexpr (std::is_same_v<C, BooleanTag>)
    {
        return boolean;
    }
    else if constexpr (std::is_same_v<C, NumericalTag>)
    {
        return numerical;
    }
    else if constexpr (std::is_same_v<C, ConceptTag>)
    {
        return concept_;
    }
    else
    {
        static_assert(std::is_same_v<C, RoleTag>);
        return role;
    }
}

class DenotationRepository;

/// The handle of an interned denotation bound to its repository.
template<typename C>
using DenotationView = zub::View<zub::Index<Denotation<C>>, DenotationRepository>;

/// The record of a concept or role denotation: the object count and the
/// handle of its word vector in the repository's word pool.
template<typename C>
struct BitsetDenotationData : zub::comparison::Mixin<BitsetDenotationData<C>>
{
    zub::Index<Denotation<C>> index;
    std::uint32_t size = 0;
    std::uint32_t words = 0;

    auto identifying_members() const noexcept { return std::tie(size, words); }
};

/// The record of a boolean or numerical denotation: its value.
template<typename C, typename Value>
struct ValueDenotationData : zub::comparison::Mixin<ValueDenotationData<C, Value>>
{
    zub::Index<Denotation<C>> index;
    Value value {};

    auto identifying_members() const noexcept { return std::tie(value); }
};

}

namespace zub
{

template<>
struct Data<talvo::kr::dl::semantics::Denotation<talvo::kr::dl::ConceptTag>> : talvo::kr::dl::semantics::BitsetDenotationData<talvo::kr::dl::ConceptTag>
{
};
template<>
struct Data<talvo::kr::dl::semantics::Denotation<talvo::kr::dl::RoleTag>> : talvo::kr::dl::semantics::BitsetDenotationData<talvo::kr::dl::RoleTag>
{
};
template<>
struct Data<talvo::kr::dl::semantics::Denotation<talvo::kr::dl::BooleanTag>> : talvo::kr::dl::semantics::ValueDenotationData<talvo::kr::dl::BooleanTag, bool>
{
};
template<>
struct Data<talvo::kr::dl::semantics::Denotation<talvo::kr::dl::NumericalTag>>
    : talvo::kr::dl::semantics::ValueDenotationData<talvo::kr::dl::NumericalTag, std::uint32_t>
{
};

}
