#pragma once

// The description-logic families' constructor repositories: every record type
// of a family (kinds, category handles, declarations), viewed over its
// constructor repository, is a table type. Each family declares its types in
// one unit of its own (dl_base.cpp, ...), in `ConstructorTables` order.

#include "kr/dl/constructor_repository.hpp"
#include "serialization/native_type.hpp"

#include <array>

namespace zub::serialization::types
{

template<typename X, typename F>
using ConstructorView = View<Index<X>, talvo::kr::dl::BasicConstructorRepository<F>>;

template<typename F>
using FamilyDeclarations = std::array<NativeType, talvo::kr::dl::ConstructorTables<F>::size>;

extern FamilyDeclarations<talvo::kr::BaseFamilyTag> const base_constructor_declarations;
extern FamilyDeclarations<talvo::kr::ExtFamilyTag> const ext_constructor_declarations;
extern FamilyDeclarations<talvo::kr::UnsFamilyTag> const uns_constructor_declarations;

/// The declarations of family F's record types, in table order.
template<typename F>
struct DeclarationsOf;

template<>
struct DeclarationsOf<talvo::kr::BaseFamilyTag>
{
    static constexpr FamilyDeclarations<talvo::kr::BaseFamilyTag> const& types = base_constructor_declarations;
};

template<>
struct DeclarationsOf<talvo::kr::ExtFamilyTag>
{
    static constexpr FamilyDeclarations<talvo::kr::ExtFamilyTag> const& types = ext_constructor_declarations;
};

template<>
struct DeclarationsOf<talvo::kr::UnsFamilyTag>
{
    static constexpr FamilyDeclarations<talvo::kr::UnsFamilyTag> const& types = uns_constructor_declarations;
};

template<typename X, typename F>
inline constexpr bool is_constructor_table_v = requires { DeclarationsOf<F>::types; } && talvo::kr::dl::BasicConstructorRepository<F>::template stores<X>;

}

namespace zub::serialization
{
template<typename X, typename F>
    requires types::is_constructor_table_v<X, F>
inline constexpr NativeType const* declaration_of<View<Index<X>, talvo::kr::dl::BasicConstructorRepository<F>>> =
    &types::DeclarationsOf<F>::types[zub::type_list_position_v<X, talvo::kr::dl::ConstructorTables<F>>];
}
