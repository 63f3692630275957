#pragma once

#include "foundation/formalism/repository.hpp"
#include "qel/export.hpp"
#include "qel/formalism/records.hpp"

namespace qel::formalism
{
namespace detail
{
using formalism::planning::Action;
using formalism::planning::Atom;
using formalism::planning::Axiom;
using formalism::planning::BinaryOperator;
using formalism::planning::ConditionalEffect;
using formalism::planning::ConjunctiveCondition;
using formalism::planning::ConjunctiveEffect;
using formalism::planning::Domain;
using formalism::planning::FDRVariable;
using formalism::planning::FunctionTerm;
using formalism::planning::FunctionTermValue;
using formalism::planning::Literal;
using formalism::planning::Metric;
using formalism::planning::MultiOperator;
using formalism::planning::NumericEffect;
using formalism::planning::UnaryOperator;
using L = LiftedTag;
using G = GroundTag;

using Symbols = zub::formalism::ConcurrentSymbolRepository<
    Variable, zub::formalism::Object<ObjectTag>,
    Predicate<StaticTag>, Predicate<FluentTag>, Predicate<DerivedTag>,
    Atom<L, StaticTag>, Atom<L, FluentTag>, Atom<L, DerivedTag>,
    Atom<G, StaticTag>, Atom<G, FluentTag>, Atom<G, DerivedTag>,
    Literal<L, StaticTag>, Literal<L, FluentTag>, Literal<L, DerivedTag>,
    Literal<G, StaticTag>, Literal<G, FluentTag>, Literal<G, DerivedTag>,
    Function<StaticTag>, Function<FluentTag>, Function<AuxiliaryTag>,
    FunctionTerm<L, StaticTag>, FunctionTerm<L, FluentTag>, FunctionTerm<L, AuxiliaryTag>,
    FunctionTerm<G, StaticTag>, FunctionTerm<G, FluentTag>, FunctionTerm<G, AuxiliaryTag>,
    FunctionTermValue<G, StaticTag>, FunctionTermValue<G, FluentTag>, FunctionTermValue<G, AuxiliaryTag>,
    UnaryOperator<L>, BinaryOperator<L, ArithmeticOperatorKind>, MultiOperator<L>, BinaryOperator<L, BooleanOperatorKind>,
    UnaryOperator<G>, BinaryOperator<G, ArithmeticOperatorKind>, MultiOperator<G>, BinaryOperator<G, BooleanOperatorKind>,
    NumericEffect<L, FluentTag>, NumericEffect<L, AuxiliaryTag>, NumericEffect<G, FluentTag>, NumericEffect<G, AuxiliaryTag>,
    ConditionalEffect<L>, ConditionalEffect<G>,
    ConjunctiveEffect<L>, ConjunctiveEffect<G>,
    Action<L>, Action<G>,
    Axiom<L>, Axiom<G>,
    Metric,
    Domain,
    formalism::planning::Task<L>, formalism::planning::Task<G>,
    FDRVariable<FluentTag>,
    ConjunctiveCondition<L>, ConjunctiveCondition<G>>;

using Relations = zub::formalism::ConcurrentRelationRepository<
    ObjectTag,
    Predicate<StaticTag>, Predicate<FluentTag>, Predicate<DerivedTag>,
    Function<StaticTag>, Function<FluentTag>, Function<AuxiliaryTag>,
    Action<L>,
    Axiom<L>>;
}

/// One layer of the planning formalism: a domain's, or a task's on top of it.
using Repository = zub::formalism::Repository<detail::Symbols, detail::Relations>;
}

/// Instantiated once, in the planning library.
extern template class QEL_API zub::formalism::Repository<qel::formalism::detail::Symbols, qel::formalism::detail::Relations>;
