#pragma once

// The kind lists of the description-logic families, which everything generic
// over a family (records, tables, text form, complexity, the kr reader) is
// written against.

#include "foundation/index.hpp"
#include "foundation/offset_variant.hpp"
#include "foundation/type_list.hpp"
#include "kr/dl/category_tags.hpp"

#include <cstddef>
#include <type_traits>

namespace talvo::kr::dl
{

template<typename F, typename C>
struct Constructor;

/// The kinds of family F, specialised by each family's `kinds.hpp`: the type
/// lists `concepts`, `roles`, `booleans` and `numericals` in kind order (the
/// alternative order of the category handles and the table order), and
/// `declarations`, the family's further tables after the category handles.
template<typename F>
struct FamilyKinds;

namespace detail
{
template<typename F, typename C>
struct CategoryKindsOf;
template<typename F>
struct CategoryKindsOf<F, ConceptTag>
{
    using type = typename FamilyKinds<F>::concepts;
};
template<typename F>
struct CategoryKindsOf<F, RoleTag>
{
    using type = typename FamilyKinds<F>::roles;
};
template<typename F>
struct CategoryKindsOf<F, BooleanTag>
{
    using type = typename FamilyKinds<F>::booleans;
};
template<typename F>
struct CategoryKindsOf<F, NumericalTag>
{
    using type = typename FamilyKinds<F>::numericals;
};

template<typename F>
struct ConstructorTablesOf
{
    using Kinds = FamilyKinds<F>;
    using kind_tables = zub::concat_t<typename Kinds::concepts, typename Kinds::roles, typename Kinds::booleans, typename Kinds::numericals>;
    using category_tables = std::conditional_t<kind_tables::size == 0,
                                               zub::TypeList<>,
                                               zub::TypeList<Constructor<F, ConceptTag>, Constructor<F, RoleTag>, Constructor<F, BooleanTag>, Constructor<F, NumericalTag>>>;
    using type = zub::concat_t<kind_tables, category_tables, typename Kinds::declarations>;
};
}

/// The kinds of category C in family F, in kind order.
template<typename F, typename C>
using CategoryKinds = typename detail::CategoryKindsOf<F, C>::type;

/// The record types of family F's constructor repository, in table order: the
/// concept, role, boolean and numerical kinds, the four category handles (for
/// a family that has kinds) and the family's declarations.
template<typename F>
using ConstructorTables = typename detail::ConstructorTablesOf<F>::type;

/// One record type per category, `Record<F, C>` for C concept, role, boolean,
/// numerical: the per-category declarations of the grammar families.
template<template<typename, typename> typename Record, typename F>
using PerCategory = zub::TypeList<Record<F, ConceptTag>, Record<F, RoleTag>, Record<F, BooleanTag>, Record<F, NumericalTag>>;

/// Whether T is one of family F's declarations (the records its reference
/// kinds name, interned beside its constructors).
template<typename T, typename F>
inline constexpr bool is_declaration_v = zub::type_list_position_v<T, typename FamilyKinds<F>::declarations> < FamilyKinds<F>::declarations::size;

/// `zub::Variant` over the indices of the types of a list.
template<typename L>
struct IndexVariantOf;
template<typename... Ts>
struct IndexVariantOf<zub::TypeList<Ts...>>
{
    using type = zub::Variant<zub::Index<Ts>...>;
};

}
