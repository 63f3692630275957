#pragma once

// The rules of family F: a symbol, the set of its conditions and the set of
// its effects (condition and effect variants of the same repository).

#include "foundation/data.hpp"
#include "foundation/index.hpp"
#include "foundation/offset_string.hpp"
#include "foundation/offset_vector.hpp"
#include "kr/ps/conditions.hpp"
#include "kr/ps/index_list.hpp"
#include "kr/ps/records.hpp"

#include <cstdint>
#include <tuple>

namespace zub
{

/// Identity: the symbol, then the two lists. Symbols order by signed bytes,
/// lists element-wise unsigned, a proper prefix first.
template<typename F>
struct Data<talvo::kr::ps::Rule<F>>
{
    Index<talvo::kr::ps::Rule<F>> index;
    String symbol;
    Vector<Index<talvo::kr::ps::ConditionVariant<F>>> conditions;
    Vector<Index<talvo::kr::ps::EffectVariant<F>>> effects;

    auto identifying_members() const noexcept { return std::tie(symbol, conditions, effects); }
    auto identifying_members() noexcept { return std::tie(symbol, conditions, effects); }

    std::uint64_t record_hash() const noexcept
    {
        std::uint64_t seed = 3;
        hash_combine(seed, hash_text(symbol.view()));
        hash_combine(seed, talvo::kr::ps::hash_index_list(conditions));
        hash_combine(seed, talvo::kr::ps::hash_index_list(effects));
        return seed;
    }

    /// Puts both lists in canonical form: conditions, then effects.
    void canonicalize()
    {
        talvo::kr::ps::canonicalize_index_list(conditions);
        talvo::kr::ps::canonicalize_index_list(effects);
    }

    friend bool operator==(const Data& lhs, const Data& rhs) { return lhs.identifying_members() == rhs.identifying_members(); }
    friend bool operator<(const Data& lhs, const Data& rhs)
    {
        if (const int order = talvo::kr::ps::compare_symbols(lhs.symbol.view(), rhs.symbol.view()); order != 0)
        {
            return order < 0;
        }
        return std::tie(lhs.conditions, lhs.effects) < std::tie(rhs.conditions, rhs.effects);
    }
    friend bool operator<=(const Data& lhs, const Data& rhs) { return !(rhs < lhs); }
    friend bool operator>(const Data& lhs, const Data& rhs) { return rhs < lhs; }
    friend bool operator>=(const Data& lhs, const Data& rhs) { return !(lhs < rhs); }
};

}
