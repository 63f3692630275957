#pragma once

// The policy families' repositories: every record type that a family's
// policy repository serializes, viewed over that repository, is a table
// type. Each family declares its types in one unit of its own
// (policy_base.cpp, policy_uns.cpp, ...), in the order of its type list.

#include "foundation/type_list.hpp"
#include "foundation/view.hpp"
#include "kr/ps/repository_fwd.hpp"
#include "serialization/native_type.hpp"

#include <array>

namespace zub::serialization::types
{

/// The record types of family F's policy repository that have tables, in
/// native-type order: the Base family all of its types; the Ext family only
/// its own, since its repository's Base types are Base records of another
/// repository type.
template<typename F>
struct PolicyTablesOf;

template<>
struct PolicyTablesOf<talvo::kr::BaseFamilyTag>
{
    using type = talvo::kr::ps::PolicyTypesOf<talvo::kr::BaseFamilyTag>::type;
};

template<>
struct PolicyTablesOf<talvo::kr::UnsFamilyTag>
{
    using type = talvo::kr::ps::PolicyTypesOf<talvo::kr::UnsFamilyTag>::type;
};

template<typename F>
using PolicyTables = typename PolicyTablesOf<F>::type;

template<typename T, typename F>
using PolicyView = View<Index<T>, talvo::kr::ps::Repository<F>>;

template<typename F>
using PolicyDeclarations = std::array<NativeType, PolicyTables<F>::size>;

extern PolicyDeclarations<talvo::kr::BaseFamilyTag> const base_policy_declarations;
extern PolicyDeclarations<talvo::kr::UnsFamilyTag> const uns_policy_declarations;

/// The declarations of family F's policy types, in native-type order.
template<typename F>
struct PolicyDeclarationsOf;

template<>
struct PolicyDeclarationsOf<talvo::kr::BaseFamilyTag>
{
    static constexpr PolicyDeclarations<talvo::kr::BaseFamilyTag> const& types = base_policy_declarations;
};

template<>
struct PolicyDeclarationsOf<talvo::kr::UnsFamilyTag>
{
    static constexpr PolicyDeclarations<talvo::kr::UnsFamilyTag> const& types = uns_policy_declarations;
};

template<typename T, typename F>
inline constexpr bool is_policy_table_v = requires { PolicyDeclarationsOf<F>::types; } && type_list_position_v<T, PolicyTables<F>> < PolicyTables<F>::size;

}

namespace zub::serialization
{
template<typename T, typename F>
    requires types::is_policy_table_v<T, F>
inline constexpr NativeType const* declaration_of<View<Index<T>, talvo::kr::ps::Repository<F>>> =
    &types::PolicyDeclarationsOf<F>::types[type_list_position_v<T, types::PolicyTables<F>>];
}
