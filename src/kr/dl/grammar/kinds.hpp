#pragma once

// The feature grammar over a description-logic family F: F's constructor
// kinds, whose children are constructor-or-non-terminal handles instead of
// constructors, and the records that make grammars of them. Its tables, kind
// order, records and text form follow from the family machinery of `kr/dl`,
// instanced with `FamilyTag<F>`.

#include "foundation/type_list.hpp"
#include "kr/dl/base/kinds.hpp"
#include "kr/dl/category_tags.hpp"
#include "kr/dl/constructors.hpp"
#include "kr/dl/family_kinds.hpp"

namespace talvo::kr::dl::grammar
{

/// The family of the grammar constructors over family F.
template<typename F>
struct FamilyTag
{
};

/// The grammar constructor kinds and their category handle: those of F, with
/// children that name a constructor or a non-terminal.
template<typename F, typename K>
using Concept = dl::Concept<FamilyTag<F>, K>;
template<typename F, typename K>
using Role = dl::Role<FamilyTag<F>, K>;
template<typename F, typename K>
using Boolean = dl::Boolean<FamilyTag<F>, K>;
template<typename F, typename K>
using Numerical = dl::Numerical<FamilyTag<F>, K>;
template<typename F, typename C>
using Constructor = dl::Constructor<FamilyTag<F>, C>;

/// A named symbol of category C.
template<typename F, typename C>
struct NonTerminal
{
};

/// A place that takes a sub-expression of category C: a constructor of C or a
/// non-terminal of C.
template<typename F, typename C>
struct ConstructorOrNonTerminal
{
};

/// One rule of category C: a non-terminal and its alternatives.
template<typename F, typename C>
struct DerivationRule
{
};

/// A grammar: its rules, category by category.
template<typename F>
struct GrammarTag
{
};

}

namespace talvo::kr::dl
{

template<typename F, typename C>
struct ChildOf<grammar::FamilyTag<F>, C>
{
    using type = grammar::ConstructorOrNonTerminal<F, C>;
};

/// The Base kinds in their order, then the grammar's own tables: the
/// constructor-or-non-terminal handles, the non-terminals and the rules, each
/// concept, role, boolean, numerical, then the grammars.
template<>
struct FamilyKinds<grammar::FamilyTag<BaseFamilyTag>>
    : base_kinds::Lists<grammar::FamilyTag<BaseFamilyTag>,
                        zub::concat_t<PerCategory<grammar::ConstructorOrNonTerminal, BaseFamilyTag>,
                                      PerCategory<grammar::NonTerminal, BaseFamilyTag>,
                                      PerCategory<grammar::DerivationRule, BaseFamilyTag>,
                                      zub::TypeList<grammar::GrammarTag<BaseFamilyTag>>>>
{
};

}
