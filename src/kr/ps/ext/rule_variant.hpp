#pragma once

// The rule variants of the extended family: a named rule of any of the seven
// module rule kinds. Modules hold their rules, and termination results and
// policy graphs name them, through rule variants.

#include "foundation/data.hpp"
#include "foundation/index.hpp"
#include "foundation/offset_string.hpp"
#include "foundation/offset_variant.hpp"
#include "foundation/type_list.hpp"
#include "kr/ps/ext/rules.hpp"
#include "kr/ps/records.hpp"
#include "kr/ps/rule.hpp"

#include <cstdint>
#include <tuple>

namespace talvo::kr::ps::ext
{
namespace detail
{
template<typename L>
struct IndexVariantOf;
template<typename... Ts>
struct IndexVariantOf<zub::TypeList<Ts...>>
{
    using type = zub::Variant<zub::Index<Ts>...>;
};
}

/// The rule a rule variant names: the index of a rule of one kind, the
/// alternatives in table order.
using RuleVariantAlternatives = typename detail::IndexVariantOf<RuleKinds>::type;
}

namespace zub
{

/// Identity: the symbol (signed bytes, a proper prefix first), then the
/// variant (empty first, then by alternative and index). No list, so nothing
/// to canonicalise.
template<>
struct Data<talvo::kr::ps::Rule<talvo::kr::ExtFamilyTag>>
{
    Index<talvo::kr::ps::Rule<talvo::kr::ExtFamilyTag>> index;
    String symbol;
    talvo::kr::ps::ext::RuleVariantAlternatives variant;

    auto identifying_members() const noexcept { return std::tie(symbol, variant); }
    auto identifying_members() noexcept { return std::tie(symbol, variant); }

    std::uint64_t record_hash() const noexcept
    {
        std::uint64_t seed = 2;
        hash_combine(seed, hash_text(symbol.view()));
        hash_combine(seed, talvo::kr::ps::hash_variant(variant));
        return seed;
    }

    /// -1, 0 or 1.
    friend int three_way(const Data& lhs, const Data& rhs)
    {
        if (const int order = talvo::kr::ps::compare_symbols(lhs.symbol.view(), rhs.symbol.view()); order != 0)
        {
            return order;
        }
        if (lhs.variant < rhs.variant)
        {
            return -1;
        }
        return rhs.variant < lhs.variant ? 1 : 0;
    }
    friend bool operator==(const Data& lhs, const Data& rhs) { return lhs.identifying_members() == rhs.identifying_members(); }
    friend bool operator<(const Data& lhs, const Data& rhs) { return three_way(lhs, rhs) < 0; }
    friend bool operator<=(const Data& lhs, const Data& rhs) { return three_way(lhs, rhs) <= 0; }
    friend bool operator>(const Data& lhs, const Data& rhs) { return three_way(lhs, rhs) > 0; }
    friend bool operator>=(const Data& lhs, const Data& rhs) { return three_way(lhs, rhs) >= 0; }
};

}
