#pragma once

// The constructor types of every description-logic family. A kind is
// `Concept<F, K>`, `Role<F, K>`, `Boolean<F, K>` or `Numerical<F, K>` for a
// family tag F and a kind tag K; its stored record `zub::Data` derives from the
// layout its `KindTraits` name. The category handle `Constructor<F, C>` names
// one kind record of category C through a variant over the category's kinds,
// whose alternative numbers are the kinds' positions in the family's list.

#include "foundation/comparison.hpp"
#include "foundation/data.hpp"
#include "foundation/index.hpp"
#include "foundation/type_list.hpp"
#include "kr/dl/category_tags.hpp"
#include "kr/dl/family_kinds.hpp"
#include "kr/dl/kind_tags.hpp"
#include "kr/dl/semantics/layouts.hpp"
#include "kr/families.hpp"

#include <cstddef>
#include <string_view>
#include <tuple>

namespace talvo::kr::dl
{

template<typename F, typename K>
struct Concept
{
};
template<typename F, typename K>
struct Role
{
};
template<typename F, typename K>
struct Boolean
{
};
template<typename F, typename K>
struct Numerical
{
};

/// The category handle: names one kind record of category C of family F.
template<typename F, typename C>
struct Constructor
{
};

template<typename F>
using ConceptHandle = Constructor<F, ConceptTag>;
template<typename F>
using RoleHandle = Constructor<F, RoleTag>;
template<typename F>
using BooleanHandle = Constructor<F, BooleanTag>;
template<typename F>
using NumericalHandle = Constructor<F, NumericalTag>;

/// What a child of category C is in the kinds of family F: the category
/// handle, unless the family names another type (the feature grammars, whose
/// children are constructors or non-terminals).
template<typename F, typename C>
struct ChildOf
{
    using type = Constructor<F, C>;
};

template<typename F>
using ConceptChild = typename ChildOf<F, ConceptTag>::type;
template<typename F>
using RoleChild = typename ChildOf<F, RoleTag>::type;

/// The family and category of a kind type.
template<typename Kind>
struct KindCategory;

template<typename F, typename K>
struct KindCategory<Concept<F, K>>
{
    using family = F;
    using category = ConceptTag;
};
template<typename F, typename K>
struct KindCategory<Role<F, K>>
{
    using family = F;
    using category = RoleTag;
};
template<typename F, typename K>
struct KindCategory<Boolean<F, K>>
{
    using family = F;
    using category = BooleanTag;
};
template<typename F, typename K>
struct KindCategory<Numerical<F, K>>
{
    using family = F;
    using category = NumericalTag;
};

template<typename Kind>
using FamilyOf = typename KindCategory<Kind>::family;

/// The category handle that refers to records of `Kind`.
template<typename Kind>
using CategoryHandleOf = Constructor<FamilyOf<Kind>, typename KindCategory<Kind>::category>;

/// The kind of family G with the category and kind tag of `Kind` (a feature
/// grammar's kind, its normal form's and the Base kind share one tag).
template<typename Kind, typename G>
struct KindInFamilyOf;
template<template<typename, typename> typename Category, typename F, typename K, typename G>
struct KindInFamilyOf<Category<F, K>, G>
{
    using type = Category<G, K>;
};
template<typename Kind, typename G>
using KindInFamily = typename KindInFamilyOf<Kind, G>::type;

/// What makes a kind, specialised per kind in the families' category files:
/// - `Layout`: the record's layout, instanced with the kind itself;
/// - `keyword`: the keyword of its text form;
/// - `hides_polarity` (optional, true): the text omits the polarity, which
///   then reads back as true.
template<typename Kind>
struct KindTraits;

/// A kind type: one with `KindTraits`.
template<typename T>
concept ConstructorKind = requires { typename KindTraits<T>::Layout; };

template<typename Kind>
inline constexpr bool hides_polarity_v = requires { requires KindTraits<Kind>::hides_polarity; };

/// Whether the text of a kind without fields looks its record up all the
/// same, so that a view naming no record fails as the other kinds' views do;
/// families whose printers read every record specialise it.
template<typename Kind>
inline constexpr bool text_reads_empty_record_v = false;

template<typename Kind>
inline constexpr std::string_view keyword_v = KindTraits<Kind>::keyword;

/// The kind number of `Kind`: its alternative in its category handle's variant.
template<typename Kind>
inline constexpr std::size_t kind_number_v = zub::type_list_position_v<Kind, CategoryKinds<FamilyOf<Kind>, typename KindCategory<Kind>::category>>;

/// The variant of a category record: the index of one kind record of C.
template<typename F, typename C>
using KindVariant = typename IndexVariantOf<CategoryKinds<F, C>>::type;

}

namespace zub
{

template<typename F, typename K>
struct Data<talvo::kr::dl::Concept<F, K>> : talvo::kr::dl::KindTraits<talvo::kr::dl::Concept<F, K>>::Layout
{
};
template<typename F, typename K>
struct Data<talvo::kr::dl::Role<F, K>> : talvo::kr::dl::KindTraits<talvo::kr::dl::Role<F, K>>::Layout
{
};
template<typename F, typename K>
struct Data<talvo::kr::dl::Boolean<F, K>> : talvo::kr::dl::KindTraits<talvo::kr::dl::Boolean<F, K>>::Layout
{
};
template<typename F, typename K>
struct Data<talvo::kr::dl::Numerical<F, K>> : talvo::kr::dl::KindTraits<talvo::kr::dl::Numerical<F, K>>::Layout
{
};

/// The category record: its own index, then the variant naming the kind
/// record. Records compare by the variant alone: one holding nothing first,
/// then by kind number, then by kind index.
template<typename F, typename C>
struct Data<talvo::kr::dl::Constructor<F, C>> : comparison::Mixin<Data<talvo::kr::dl::Constructor<F, C>>>
{
    Index<talvo::kr::dl::Constructor<F, C>> index;
    talvo::kr::dl::KindVariant<F, C> variant;

    auto identifying_members() const noexcept { return std::tie(variant); }
    auto identifying_members() noexcept { return std::tie(variant); }
};

}
