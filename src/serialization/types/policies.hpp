#pragma once

// The policy families' repositories: every record type that a family's
// policy repository serializes, viewed over that repository, is a table
// type. The types come in groups, each declared in one unit of its own in
// the order of the family's type list: a family's group (policy_base.cpp,
// policy_ext.cpp, policy_uns.cpp) and, for the Ext family, the group of its
// module records (policy_modules.cpp).

#include "foundation/type_list.hpp"
#include "foundation/view.hpp"
#include "kr/ps/repository_fwd.hpp"
#include "serialization/native_type.hpp"

#include <array>
#include <type_traits>

namespace zub::serialization::types
{

/// The module rule variants, the seven module rule kinds, memory states,
/// module symbols, modules and module programs of the Ext repository: a
/// group of their own after the Ext family's.
struct ExtModuleGroup
{
    using Family = talvo::kr::ExtFamilyTag;
};

namespace detail
{
template<typename G>
struct PolicyGroupFamilyOf
{
    using type = G;
};
template<typename G>
    requires requires { typename G::Family; }
struct PolicyGroupFamilyOf<G>
{
    using type = typename G::Family;
};
}

/// The family whose repository a group's types are viewed over: a family
/// tag is its own group.
template<typename G>
using PolicyGroupFamily = typename detail::PolicyGroupFamilyOf<G>::type;

/// The record types of group G that have tables, in native-type order: the
/// Base family all of its types; the Ext family only its own features,
/// conditions and effects, since its repository's Base types are Base
/// records of another repository type, and its module records form a group
/// of their own.
template<typename G>
struct PolicyTablesOf;

template<>
struct PolicyTablesOf<talvo::kr::BaseFamilyTag>
{
    using type = talvo::kr::ps::PolicyTypesOf<talvo::kr::BaseFamilyTag>::type;
};

/// The Ext family's own features, conditions and effects.
template<>
struct PolicyTablesOf<talvo::kr::ExtFamilyTag>
{
    using type = concat_t<talvo::kr::ps::detail::ExtFeatureTypes, talvo::kr::ps::detail::ConditionEffectTypes<talvo::kr::ExtFamilyTag>>;
};

template<>
struct PolicyTablesOf<ExtModuleGroup>
{
    using type = concat_t<TypeList<talvo::kr::ps::Rule<talvo::kr::ExtFamilyTag>>,
                          talvo::kr::ps::ext::RuleKinds,
                          TypeList<talvo::kr::ps::ext::MemoryState, talvo::kr::ps::ext::ModuleSymbol, talvo::kr::ps::ext::Module, talvo::kr::ps::ext::ModuleProgram>>;
};

template<>
struct PolicyTablesOf<talvo::kr::UnsFamilyTag>
{
    using type = talvo::kr::ps::PolicyTypesOf<talvo::kr::UnsFamilyTag>::type;
};

template<typename G>
using PolicyTables = typename PolicyTablesOf<G>::type;

template<typename T, typename F>
using PolicyView = View<Index<T>, talvo::kr::ps::Repository<F>>;

template<typename G>
using PolicyDeclarations = std::array<NativeType, PolicyTables<G>::size>;

extern PolicyDeclarations<talvo::kr::BaseFamilyTag> const base_policy_declarations;
extern PolicyDeclarations<talvo::kr::ExtFamilyTag> const ext_policy_declarations;
extern PolicyDeclarations<ExtModuleGroup> const ext_module_declarations;
extern PolicyDeclarations<talvo::kr::UnsFamilyTag> const uns_policy_declarations;

/// The declarations of group G's policy types, in native-type order.
template<typename G>
struct PolicyDeclarationsOf;

template<>
struct PolicyDeclarationsOf<talvo::kr::BaseFamilyTag>
{
    static constexpr PolicyDeclarations<talvo::kr::BaseFamilyTag> const& types = base_policy_declarations;
};

template<>
struct PolicyDeclarationsOf<talvo::kr::ExtFamilyTag>
{
    static constexpr PolicyDeclarations<talvo::kr::ExtFamilyTag> const& types = ext_policy_declarations;
};

template<>
struct PolicyDeclarationsOf<ExtModuleGroup>
{
    static constexpr PolicyDeclarations<ExtModuleGroup> const& types = ext_module_declarations;
};

template<>
struct PolicyDeclarationsOf<talvo::kr::UnsFamilyTag>
{
    static constexpr PolicyDeclarations<talvo::kr::UnsFamilyTag> const& types = uns_policy_declarations;
};

template<typename T, typename G>
inline constexpr bool is_policy_table_v = requires { PolicyDeclarationsOf<G>::types; } && type_list_position_v<T, PolicyTables<G>> < PolicyTables<G>::size;

/// The group of family F that declares T: F itself, or the Ext module group.
template<typename T, typename F>
using PolicyGroupOf = std::conditional_t<is_policy_table_v<T, F>, F, ExtModuleGroup>;

template<typename T, typename F>
inline constexpr bool has_policy_table_v =
    is_policy_table_v<T, F> || (std::is_same_v<F, talvo::kr::ExtFamilyTag> && is_policy_table_v<T, ExtModuleGroup>);

}

namespace zub::serialization
{
template<typename T, typename F>
    requires types::has_policy_table_v<T, F>
inline constexpr NativeType const* declaration_of<View<Index<T>, talvo::kr::ps::Repository<F>>> =
    &types::PolicyDeclarationsOf<types::PolicyGroupOf<T, F>>::types[type_list_position_v<T, types::PolicyTables<types::PolicyGroupOf<T, F>>>];
}
