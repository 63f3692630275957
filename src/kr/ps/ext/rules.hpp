#pragma once

// The seven kinds of module rules. Every rule leads from a source to a target
// memory state of its module under a set of conditions; all kinds but the
// call rule also carry a set of effects. A load or choose rule reads a
// feature into a register of one category, a do rule names a planning action
// with its argument features, a call rule a module with the features passed
// to it, a sketch rule nothing more. One template, `Rule<K>`, over a kind tag
// K; the kinds share one record shape per field layout and one identity: all
// fields but the own index, in declared order.

#include "foundation/data.hpp"
#include "foundation/hash.hpp"
#include "foundation/index.hpp"
#include "foundation/offset_string.hpp"
#include "foundation/offset_variant.hpp"
#include "foundation/offset_vector.hpp"
#include "foundation/type_list.hpp"
#include "kr/dl/category_tags.hpp"
#include "kr/dl/ext/declarations.hpp"
#include "kr/ps/ext/memory_state.hpp"
#include "kr/ps/ext/module_symbol.hpp"
#include "kr/ps/index_list.hpp"
#include "kr/ps/policy_types.hpp"
#include "kr/ps/records.hpp"

#include <cstdint>
#include <string_view>
#include <tuple>
#include <type_traits>

namespace talvo::kr::ps::ext
{

/// Reads a feature of category C (concepts or roles) into a register.
template<typename C>
struct LoadTag
{
};
/// Chooses one element of a feature's denotation of category C into a
/// register.
template<typename C>
struct ChooseTag
{
};
/// Moves between memory states under conditions and effects alone.
struct SketchTag
{
};
/// Performs a planning action.
struct DoTag
{
};
/// Calls a module.
struct CallTag
{
};

/// A module rule of kind K.
template<typename K>
struct Rule
{
};

/// What a kind names: its register category (concepts or roles, for the load
/// and choose kinds), the keyword of its body form and the words of its
/// Python class names.
template<typename K>
struct RuleKindTraits;

template<typename C>
inline constexpr std::string_view category_word_v = std::is_same_v<C, kr::dl::ConceptTag> ? "concept" : "role";
template<typename C>
inline constexpr std::string_view category_name_v = std::is_same_v<C, kr::dl::ConceptTag> ? "Concept" : "Role";

template<typename C>
struct RuleKindTraits<LoadTag<C>>
{
    using Category = C;
    static constexpr std::string_view keyword = "load", category = category_name_v<C>, kind = "Load";
};
template<typename C>
struct RuleKindTraits<ChooseTag<C>>
{
    using Category = C;
    static constexpr std::string_view keyword = "choose", category = category_name_v<C>, kind = "Choose";
};
template<>
struct RuleKindTraits<SketchTag>
{
    static constexpr std::string_view keyword = "sketch", category = "", kind = "Sketch";
};
template<>
struct RuleKindTraits<DoTag>
{
    static constexpr std::string_view keyword = "do", category = "", kind = "Do";
};
template<>
struct RuleKindTraits<CallTag>
{
    static constexpr std::string_view keyword = "call", category = "", kind = "Call";
};

template<typename T>
struct RuleKindOf;
template<typename K>
struct RuleKindOf<Rule<K>>
{
    using type = K;
};

/// Whether the rule type T fills a register (the load and choose kinds).
template<typename T>
concept RegisterRule = requires { typename RuleKindTraits<typename RuleKindOf<T>::type>::Category; };

namespace detail
{
template<template<typename> typename Keep, typename List>
struct Filter;
template<template<typename> typename Keep>
struct Filter<Keep, zub::TypeList<>>
{
    using type = zub::TypeList<>;
};
template<template<typename> typename Keep, typename T, typename... Ts>
struct Filter<Keep, zub::TypeList<T, Ts...>>
{
    using rest = typename Filter<Keep, zub::TypeList<Ts...>>::type;
    using type = std::conditional_t<Keep<T>::value, zub::concat_t<zub::TypeList<T>, rest>, rest>;
};
template<typename T>
struct FillsRegister : std::bool_constant<RegisterRule<T>>
{
};
template<typename T>
struct FillsNoRegister : std::bool_constant<!RegisterRule<T>>
{
};
}

/// The load and choose kinds, and the others, each in table order. Their
/// Python classes are made register kinds first: concept load, role load,
/// concept choose, role choose, sketch, do, call.
using RegisterRuleKinds = typename detail::Filter<detail::FillsRegister, RuleKinds>::type;
using ActionRuleKinds = typename detail::Filter<detail::FillsNoRegister, RuleKinds>::type;
using RuleBindingOrder = zub::concat_t<RegisterRuleKinds, ActionRuleKinds>;

/// The value a call passes: one feature of any of the four categories, held
/// as its alternative number (0xFF: none) and index.
using CallArgument = zub::Variant<zub::Index<Feature<ExtFamilyTag, kr::dl::ConceptTag>>,
                                  zub::Index<Feature<ExtFamilyTag, kr::dl::RoleTag>>,
                                  zub::Index<Feature<ExtFamilyTag, dl::BooleanFeature>>,
                                  zub::Index<Feature<ExtFamilyTag, dl::NumericalFeature>>>;

using ConditionList = zub::Vector<zub::Index<ConditionVariant<ExtFamilyTag>>>;
using EffectList = zub::Vector<zub::Index<EffectVariant<ExtFamilyTag>>>;

namespace detail
{
/// Three-way order of one field: names by signed bytes, everything else by
/// its own order (indices unsigned, lists lexicographic with a proper prefix
/// first, call arguments empty first, then by alternative and index).
inline int compare_field(const zub::String& lhs, const zub::String& rhs) noexcept { return compare_symbols(lhs.view(), rhs.view()); }
template<typename T>
int compare_field(const T& lhs, const T& rhs)
{
    if (lhs < rhs)
        return -1;
    return rhs < lhs ? 1 : 0;
}

/// The hash of one field: an index as a one-member record, an index list as
/// its fold from its length, a name as its text, a list of call arguments as
/// the fold of each argument's variant hash from its length.
template<typename T>
std::uint64_t hash_field(const zub::Index<T>& index) noexcept
{
    return zub::Hash<zub::Index<T>> {}(index);
}
template<typename T>
std::uint64_t hash_field(const zub::Vector<zub::Index<T>>& list) noexcept
{
    return hash_index_list(list);
}
inline std::uint64_t hash_field(const zub::String& name) noexcept { return zub::hash_text(name.view()); }
inline std::uint64_t hash_field(const zub::Vector<CallArgument>& arguments) noexcept
{
    std::uint64_t seed = arguments.size();
    for (const auto& argument : arguments)
    {
        zub::hash_combine(seed, hash_variant(argument));
    }
    return seed;
}
}

/// What the records of every kind share, over their identifying fields: the
/// record hash (the fields' hashes folded from the field count), the
/// canonical form (conditions, then effects where the kind has them, as
/// sets; argument lists keep their order and repeats) and the three-way
/// order, field by field in declared order.
template<typename D>
struct RuleRecord
{
    std::uint64_t record_hash() const noexcept
    {
        const auto fields = self().identifying_members();
        std::uint64_t seed = std::tuple_size_v<decltype(fields)>;
        std::apply([&seed](const auto&... field) { (zub::hash_combine(seed, detail::hash_field(field)), ...); }, fields);
        return seed;
    }

    void canonicalize()
    {
        auto& record = static_cast<D&>(*this);
        canonicalize_index_list(record.conditions);
        if constexpr (requires { record.effects; })
        {
            canonicalize_index_list(record.effects);
        }
    }

    /// -1, 0 or 1.
    friend int three_way(const D& lhs, const D& rhs)
    {
        return std::apply(
            [&rhs](const auto&... left)
            {
                return std::apply(
                    [&](const auto&... right)
                    {
                        int order = 0;
                        (((order = detail::compare_field(left, right)) != 0) || ...);
                        return order;
                    },
                    rhs.identifying_members());
            },
            lhs.identifying_members());
    }
    friend bool operator==(const D& lhs, const D& rhs) { return lhs.identifying_members() == rhs.identifying_members(); }
    friend bool operator<(const D& lhs, const D& rhs) { return three_way(lhs, rhs) < 0; }
    friend bool operator<=(const D& lhs, const D& rhs) { return three_way(lhs, rhs) <= 0; }
    friend bool operator>(const D& lhs, const D& rhs) { return three_way(lhs, rhs) > 0; }
    friend bool operator>=(const D& lhs, const D& rhs) { return three_way(lhs, rhs) >= 0; }

private:
    const D& self() const noexcept { return static_cast<const D&>(*this); }
};

/// The load and choose rules of category C: `feature` is read into `reg`, a
/// register of the Ext constructor repository.
template<typename Self, typename C>
struct RegisterRuleRecord : RuleRecord<zub::Data<Self>>
{
    zub::Index<Self> index;
    zub::Index<MemoryState> source;
    zub::Index<MemoryState> target;
    ConditionList conditions;
    zub::Index<Feature<ExtFamilyTag, C>> feature;
    zub::Index<kr::dl::Register<C>> reg;
    EffectList effects;

    auto identifying_members() const noexcept { return std::tie(source, target, conditions, feature, reg, effects); }
    auto identifying_members() noexcept { return std::tie(source, target, conditions, feature, reg, effects); }
};

}

namespace zub
{

template<typename C>
struct Data<talvo::kr::ps::ext::Rule<talvo::kr::ps::ext::LoadTag<C>>>
    : talvo::kr::ps::ext::RegisterRuleRecord<talvo::kr::ps::ext::Rule<talvo::kr::ps::ext::LoadTag<C>>, C>
{
};

template<typename C>
struct Data<talvo::kr::ps::ext::Rule<talvo::kr::ps::ext::ChooseTag<C>>>
    : talvo::kr::ps::ext::RegisterRuleRecord<talvo::kr::ps::ext::Rule<talvo::kr::ps::ext::ChooseTag<C>>, C>
{
};

template<>
struct Data<talvo::kr::ps::ext::Rule<talvo::kr::ps::ext::SketchTag>>
    : talvo::kr::ps::ext::RuleRecord<Data<talvo::kr::ps::ext::Rule<talvo::kr::ps::ext::SketchTag>>>
{
    Index<talvo::kr::ps::ext::Rule<talvo::kr::ps::ext::SketchTag>> index;
    Index<talvo::kr::ps::ext::MemoryState> source;
    Index<talvo::kr::ps::ext::MemoryState> target;
    talvo::kr::ps::ext::ConditionList conditions;
    talvo::kr::ps::ext::EffectList effects;

    auto identifying_members() const noexcept { return std::tie(source, target, conditions, effects); }
    auto identifying_members() noexcept { return std::tie(source, target, conditions, effects); }
};

/// `arguments` keeps its order and repeats.
template<>
struct Data<talvo::kr::ps::ext::Rule<talvo::kr::ps::ext::DoTag>> : talvo::kr::ps::ext::RuleRecord<Data<talvo::kr::ps::ext::Rule<talvo::kr::ps::ext::DoTag>>>
{
    Index<talvo::kr::ps::ext::Rule<talvo::kr::ps::ext::DoTag>> index;
    Index<talvo::kr::ps::ext::MemoryState> source;
    Index<talvo::kr::ps::ext::MemoryState> target;
    talvo::kr::ps::ext::ConditionList conditions;
    talvo::kr::ps::ext::EffectList effects;
    String action_name;
    Vector<Index<talvo::kr::ps::Feature<talvo::kr::ExtFamilyTag, talvo::kr::dl::ConceptTag>>> arguments;

    auto identifying_members() const noexcept { return std::tie(source, target, conditions, effects, action_name, arguments); }
    auto identifying_members() noexcept { return std::tie(source, target, conditions, effects, action_name, arguments); }
};

/// `arguments` keeps its order and repeats. A record with an argument that
/// holds no feature cannot be stored.
template<>
struct Data<talvo::kr::ps::ext::Rule<talvo::kr::ps::ext::CallTag>>
    : talvo::kr::ps::ext::RuleRecord<Data<talvo::kr::ps::ext::Rule<talvo::kr::ps::ext::CallTag>>>
{
    Index<talvo::kr::ps::ext::Rule<talvo::kr::ps::ext::CallTag>> index;
    Index<talvo::kr::ps::ext::MemoryState> source;
    Index<talvo::kr::ps::ext::MemoryState> target;
    talvo::kr::ps::ext::ConditionList conditions;
    Index<talvo::kr::ps::ext::ModuleSymbol> callee;
    Vector<talvo::kr::ps::ext::CallArgument> arguments;

    auto identifying_members() const noexcept { return std::tie(source, target, conditions, callee, arguments); }
    auto identifying_members() noexcept { return std::tie(source, target, conditions, callee, arguments); }

    bool holds_empty_variant() const noexcept
    {
        for (const auto& argument : arguments)
        {
            if (!argument.has_value())
                return true;
        }
        return false;
    }
};

}
