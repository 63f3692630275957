#pragma once

// The feature grammar in normal form over a description-logic family F: F's
// constructor kinds, whose children are non-terminals only, and the records
// that make normal-form grammars of them. A derivation rule rewrites a
// non-terminal into one constructor of its category, a substitution rule
// into another non-terminal of its category. Tables, kind order, records and
// text form follow from the family machinery of `kr/dl`, instanced with
// `FamilyTag<F>`.

#include "foundation/type_list.hpp"
#include "kr/dl/base/kinds.hpp"
#include "kr/dl/category_tags.hpp"
#include "kr/dl/constructors.hpp"
#include "kr/dl/family_kinds.hpp"

namespace talvo::kr::dl::cnf_grammar
{

/// The family of the normal-form constructors over family F.
template<typename F>
struct FamilyTag
{
};

/// The normal-form constructor kinds and their category handle: those of F,
/// with non-terminal children.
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

/// A rule that rewrites a non-terminal of category C into one constructor of C.
template<typename F, typename C>
struct DerivationRule
{
};

/// A rule that rewrites a non-terminal of category C into another one of C.
template<typename F, typename C>
struct SubstitutionRule
{
};

/// A grammar in normal form: its rules, by kind of rule and category.
template<typename F>
struct Grammar
{
};

}

namespace talvo::kr::dl
{

template<typename F, typename C>
struct ChildOf<cnf_grammar::FamilyTag<F>, C>
{
    using type = cnf_grammar::NonTerminal<F, C>;
};

/// The Base kinds in their order, then the normal form's own tables: the
/// non-terminals, the derivation rules and the substitution rules, each
/// concept, role, boolean, numerical, then the grammars.
template<>
struct FamilyKinds<cnf_grammar::FamilyTag<BaseFamilyTag>>
    : base_kinds::Lists<cnf_grammar::FamilyTag<BaseFamilyTag>,
                        zub::concat_t<PerCategory<cnf_grammar::NonTerminal, BaseFamilyTag>,
                                      PerCategory<cnf_grammar::DerivationRule, BaseFamilyTag>,
                                      PerCategory<cnf_grammar::SubstitutionRule, BaseFamilyTag>,
                                      zub::TypeList<cnf_grammar::Grammar<BaseFamilyTag>>>>
{
};

}
