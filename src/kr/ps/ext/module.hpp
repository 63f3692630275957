#pragma once

// A module of the extended policies: its symbol, the argument and register
// declarations it takes (in the Ext constructor repository), the features it
// uses, its memory states with the entry one, and its rules as groups of rule
// variants.

#include "foundation/comparison.hpp"
#include "foundation/data.hpp"
#include "foundation/hash.hpp"
#include "foundation/index.hpp"
#include "foundation/offset_vector.hpp"
#include "kr/dl/ext/declarations.hpp"
#include "kr/ps/index_list.hpp"
#include "kr/ps/policy_types.hpp"
#include "kr/ps/records.hpp"

#include <cstdint>
#include <tuple>

namespace talvo::kr::ps::ext
{

/// The rules of a module: groups of rule variants, each group one rule named
/// by its leading variant.
using RuleGroups = zub::Vector<zub::Vector<zub::Index<ps::Rule<ExtFamilyTag>>>>;

}

namespace zub
{

/// Identity: every member but the index, in declaration order; lists compare
/// element-wise unsigned, a proper prefix first, and the groups group by
/// group. The feature lists and the memory states are sets (canonical form:
/// ascending without repeats); the declaration lists and the groups keep
/// their order and repeats.
template<>
struct Data<talvo::kr::ps::ext::Module> : comparison::Mixin<Data<talvo::kr::ps::ext::Module>>
{
    using F = talvo::kr::ExtFamilyTag;
    template<typename C>
    using Arguments = Vector<Index<talvo::kr::dl::Argument<C>>>;
    template<typename C>
    using Registers = Vector<Index<talvo::kr::dl::Register<C>>>;
    template<typename X>
    using Features = Vector<Index<talvo::kr::ps::Feature<F, X>>>;

    Index<talvo::kr::ps::ext::Module> index;
    Index<talvo::kr::ps::ext::ModuleSymbol> symbol;
    Arguments<talvo::kr::dl::ConceptTag> concept_arguments;
    Arguments<talvo::kr::dl::RoleTag> role_arguments;
    Arguments<talvo::kr::dl::BooleanTag> boolean_arguments;
    Arguments<talvo::kr::dl::NumericalTag> numerical_arguments;
    Registers<talvo::kr::dl::ConceptTag> concept_registers;
    Registers<talvo::kr::dl::RoleTag> role_registers;
    Features<talvo::kr::dl::ConceptTag> concept_features;
    Features<talvo::kr::dl::RoleTag> role_features;
    Features<talvo::kr::ps::dl::BooleanFeature> boolean_features;
    Features<talvo::kr::ps::dl::NumericalFeature> numerical_features;
    Index<talvo::kr::ps::ext::MemoryState> entry_memory_state;
    Vector<Index<talvo::kr::ps::ext::MemoryState>> memory_states;
    talvo::kr::ps::ext::RuleGroups memory_transitions;

    /// Every member but the index, in declared order.
    template<typename Self>
    static auto members_of(Self& self) noexcept
    {
        return std::tie(self.symbol,
                        self.concept_arguments,
                        self.role_arguments,
                        self.boolean_arguments,
                        self.numerical_arguments,
                        self.concept_registers,
                        self.role_registers,
                        self.concept_features,
                        self.role_features,
                        self.boolean_features,
                        self.numerical_features,
                        self.entry_memory_state,
                        self.memory_states,
                        self.memory_transitions);
    }

    auto identifying_members() const noexcept { return members_of(*this); }
    auto identifying_members() noexcept { return members_of(*this); }

    /// The fold from the member count: an index as a record of one member,
    /// a list by the index-list hash, the groups as 0 when there are none,
    /// else their count folded with each group's index-list hash.
    std::uint64_t record_hash() const noexcept
    {
        using talvo::kr::ps::hash_index_list;
        std::uint64_t seed = 14;
        hash_combine(seed, Hash<Index<talvo::kr::ps::ext::ModuleSymbol>> {}(symbol));
        hash_combine(seed, hash_index_list(concept_arguments));
        hash_combine(seed, hash_index_list(role_arguments));
        hash_combine(seed, hash_index_list(boolean_arguments));
        hash_combine(seed, hash_index_list(numerical_arguments));
        hash_combine(seed, hash_index_list(concept_registers));
        hash_combine(seed, hash_index_list(role_registers));
        hash_combine(seed, hash_index_list(concept_features));
        hash_combine(seed, hash_index_list(role_features));
        hash_combine(seed, hash_index_list(boolean_features));
        hash_combine(seed, hash_index_list(numerical_features));
        hash_combine(seed, Hash<Index<talvo::kr::ps::ext::MemoryState>> {}(entry_memory_state));
        hash_combine(seed, hash_index_list(memory_states));
        std::uint64_t groups = 0;
        if (!memory_transitions.empty())
        {
            groups = memory_transitions.size();
            for (const auto& group : memory_transitions)
            {
                hash_combine(groups, hash_index_list(group));
            }
        }
        hash_combine(seed, groups);
        return seed;
    }

    /// Puts the sets in canonical form: the four feature lists, then the
    /// memory states.
    void canonicalize()
    {
        talvo::kr::ps::canonicalize_index_list(concept_features);
        talvo::kr::ps::canonicalize_index_list(role_features);
        talvo::kr::ps::canonicalize_index_list(boolean_features);
        talvo::kr::ps::canonicalize_index_list(numerical_features);
        talvo::kr::ps::canonicalize_index_list(memory_states);
    }
};

}
