/*
 * Lays out the data stored behind the formalism's tags, as specializations of `zub::Data`. Records
 * name one another by typed index, while small values such as terms, facts and expressions are
 * embedded in the record that uses them. Lifted forms speak of variables and terms; ground forms
 * replace these by relation bindings and FDR facts. `identifying_members` hands the fields that
 * make up a record's identity to the comparison base. Inline values come first because the full
 * specializations further down embed them and need complete types.
 */
#pragma once

// The stored records of the planning formalism, fields in declaration order.
// Every record with an index starts with it; identity is every other field.

#include "foundation/comparison.hpp"
#include "foundation/data.hpp"
#include "foundation/formalism/object.hpp"
#include "foundation/formalism/relation_binding.hpp"
#include "foundation/index.hpp"
#include "foundation/offset_string.hpp"
#include "foundation/offset_variant.hpp"
#include "foundation/offset_vector.hpp"
#include "qel/formalism/declarations.hpp"

#include <cstdint>
#include <tuple>
#include <type_traits>

namespace qel::formalism
{
using ObjectSymbol = zub::formalism::Object<ObjectTag>;

// Index of one argument tuple of relation `R`. The records below use it with predicates,
// functions, lifted actions and lifted axioms as the relation.
template<typename R>
using BindingIndex = zub::Index<zub::formalism::RelationBinding<R, ObjectTag>>;
}

namespace zub
{
namespace qf = qel::formalism;
namespace qfp = qel::formalism::planning;

/// Base of every formalism record: identity by the derived record's members.
template<typename X>
using RecordBase = comparison::Mixin<Data<X>>;

// ---------------------------------------------------------------- inline values

template<>
struct Data<qf::Term> : RecordBase<qf::Term>
{
    /// 0: an object; 1: the number of a variable of the enclosing schema.
    Variant<Index<qf::ObjectSymbol>, std::uint32_t> value;

    // The tuple holds references to the members, so it must not outlive the record.
    auto identifying_members() const { return std::tie(value); }
};

// An arithmetic operator inside an expression. It holds the index of the operator record, not the
// record, which breaks the cycle: an operator record embeds expressions, and an expression embeds
// this value.
template<typename T>
struct Data<qfp::ArithmeticOperator<T>> : RecordBase<qfp::ArithmeticOperator<T>>
{
    // Repeats the `op` of the record that `value` names, so the two have to agree; it can be read
    // without looking that record up.
    std::uint8_t kind = 0;  ///< the operator's ArithmeticOperatorKind
    Variant<Index<qfp::UnaryOperator<T>>, Index<qfp::BinaryOperator<T, qf::ArithmeticOperatorKind>>, Index<qfp::MultiOperator<T>>> value;

    auto identifying_members() const { return std::tie(kind, value); }
};

// A numeric constraint: a comparison of two expressions. For `(>= (fuel) 5)`, `kind` is 4
// (GREATER_EQUAL), and the binary operator it names has the term `(fuel)` as `lhs` and the
// constant 5 as `rhs`.
template<typename T>
struct Data<qfp::BooleanOperator<T>> : RecordBase<qfp::BooleanOperator<T>>
{
    std::uint8_t kind = 0;  ///< the comparison's BooleanOperatorKind
    Variant<Index<qfp::BinaryOperator<T, qf::BooleanOperatorKind>>> value;

    auto identifying_members() const { return std::tie(kind, value); }
};

// A numeric effect as the conjunctive effects embed it. For `(increase (fuel) 3)`, `kind` is 1,
// and the record named by `value` holds INCREASE, the term `(fuel)` and the constant 3.
template<typename T, typename S>
struct Data<qfp::NumericEffectOperator<T, S>> : RecordBase<qfp::NumericEffectOperator<T, S>>
{
    std::uint8_t kind = 0;  ///< the effect's NumericEffectOperatorKind
    Variant<Index<qfp::NumericEffect<T, S>>> value;

    auto identifying_members() const { return std::tie(kind, value); }
};

// An expression over schema variables: a constant, an operator or a function term. Auxiliary
// function terms have no alternative here, so a lifted expression cannot read one.
template<>
struct Data<qfp::FunctionExpression<qel::LiftedTag>> : RecordBase<qfp::FunctionExpression<qel::LiftedTag>>
{
    Variant<double,
            Data<qfp::ArithmeticOperator<qel::LiftedTag>>,
            Index<qfp::FunctionTerm<qel::LiftedTag, qf::StaticTag>>,
            Index<qfp::FunctionTerm<qel::LiftedTag, qf::FluentTag>>>
        value;

    auto identifying_members() const { return std::tie(value); }
};

// The ground counterpart, with auxiliary function terms added as a fifth alternative. It comes
// last, so the first four keep the positions they have in the lifted form.
template<>
struct Data<qfp::FunctionExpression<qel::GroundTag>> : RecordBase<qfp::FunctionExpression<qel::GroundTag>>
{
    Variant<double,
            Data<qfp::ArithmeticOperator<qel::GroundTag>>,
            Index<qfp::FunctionTerm<qel::GroundTag, qf::StaticTag>>,
            Index<qfp::FunctionTerm<qel::GroundTag, qf::FluentTag>>,
            Index<qfp::FunctionTerm<qel::GroundTag, qf::AuxiliaryTag>>>
        value;

    auto identifying_members() const { return std::tie(value); }
};

/// (variable, value): variable low, value high when read as one 64-bit word.
template<typename S>
struct Data<qfp::FDRFact<S>> : RecordBase<qfp::FDRFact<S>>
{
    Index<qfp::FDRVariable<S>> fdr_variable;
    // For a variable with three atoms the values run from 0 to 3: `find_atom` turns 2 into
    // `atoms[1]`, and 0 or 4 into no atom.
    std::uint32_t value = 0;

    auto identifying_members() const { return std::tie(fdr_variable, value); }
};

// ---------------------------------------------------------------- symbols

template<>
struct Data<qf::Variable> : RecordBase<qf::Variable>
{
    Index<qf::Variable> index;
    String name;

    // Identity is the name alone, so variables of the same name in two schemas compare equal. A
    // term refers to a variable by number, not by this record.
    auto identifying_members() const { return std::tie(name); }
};

// `S` says whether the predicate is static, fluent or derived. It is part of the index type, so
// indices of different kinds cannot be mixed up.
template<typename S>
struct Data<qf::Predicate<S>> : RecordBase<qf::Predicate<S>>
{
    Index<qf::Predicate<S>> index;
    String name;
    std::uint32_t arity = 0;

    // Two symbols with the same name but different arities are different records.
    auto identifying_members() const { return std::tie(name, arity); }
};

template<typename S>
struct Data<qf::Function<S>> : RecordBase<qf::Function<S>>
{
    Index<qf::Function<S>> index;
    String name;
    std::uint32_t arity = 0;

    auto identifying_members() const { return std::tie(name, arity); }
};

// An atom of a schema. Its terms are stored inline in argument order, so `(on ?y a)` holds the
// number of `?y` followed by the index of the object `a`.
template<typename S>
struct Data<qfp::Atom<qel::LiftedTag, S>> : RecordBase<qfp::Atom<qel::LiftedTag, S>>
{
    Index<qfp::Atom<qel::LiftedTag, S>> index;
    Index<qf::Predicate<S>> predicate;
    Vector<Data<qf::Term>> terms;

    auto identifying_members() const { return std::tie(predicate, terms); }
};

// A ground atom has no predicate or object fields: both are reached through the binding, as
// `get_relation` and `get_objects` in views.hpp do.
template<typename S>
struct Data<qfp::Atom<qel::GroundTag, S>> : RecordBase<qfp::Atom<qel::GroundTag, S>>
{
    Index<qfp::Atom<qel::GroundTag, S>> index;
    qf::BindingIndex<qf::Predicate<S>> binding;

    auto identifying_members() const { return std::tie(binding); }
};

template<typename T, typename S>
struct Data<qfp::Literal<T, S>> : RecordBase<qfp::Literal<T, S>>
{
    Index<qfp::Literal<T, S>> index;
    Index<qfp::Atom<T, S>> atom;
    bool polarity = true;  ///< true for a positive literal

    // Polarity belongs to the identity, so an atom and its negation give two literal records that
    // share one atom record.
    auto identifying_members() const { return std::tie(atom, polarity); }
};

// A function applied to terms, built like a lifted atom. It says nothing of the function's value,
// which is a separate record.
template<typename S>
struct Data<qfp::FunctionTerm<qel::LiftedTag, S>> : RecordBase<qfp::FunctionTerm<qel::LiftedTag, S>>
{
    Index<qfp::FunctionTerm<qel::LiftedTag, S>> index;
    Index<qf::Function<S>> function;
    Vector<Data<qf::Term>> terms;

    auto identifying_members() const { return std::tie(function, terms); }
};

// As for ground atoms, the binding stands for both the function and its objects.
template<typename S>
struct Data<qfp::FunctionTerm<qel::GroundTag, S>> : RecordBase<qfp::FunctionTerm<qel::GroundTag, S>>
{
    Index<qfp::FunctionTerm<qel::GroundTag, S>> index;
    qf::BindingIndex<qf::Function<S>> binding;

    auto identifying_members() const { return std::tie(binding); }
};

// Assigns a number to a ground function term. It is defined for ground terms only.
template<typename S>
struct Data<qfp::FunctionTermValue<qel::GroundTag, S>> : RecordBase<qfp::FunctionTermValue<qel::GroundTag, S>>
{
    Index<qfp::FunctionTermValue<qel::GroundTag, S>> index;
    Index<qfp::FunctionTerm<qel::GroundTag, S>> function_term;
    double value = 0.0;

    // The value is part of the identity: `(fuel)` with 5 and `(fuel)` with 3 are two records over
    // one function term.
    auto identifying_members() const { return std::tie(function_term, value); }
};

// An operator with one operand; the default SUB makes it a negation, as in `(- (fuel))`.
template<typename T>
struct Data<qfp::UnaryOperator<T>> : RecordBase<qfp::UnaryOperator<T>>
{
    Index<qfp::UnaryOperator<T>> index;
    qf::ArithmeticOperatorKind op = qf::ArithmeticOperatorKind::SUB;
    // Embedded by value. A nested operator inside it is again an index, so the record's size does
    // not grow with the depth of the expression.
    Data<qfp::FunctionExpression<T>> arg;

    auto identifying_members() const { return std::tie(op, arg); }
};

// `K` separates arithmetic from comparisons, giving them distinct index types. The initial `op` is
// the enumerator 0: ADD for arithmetic, EQUAL for comparisons.
template<typename T, typename K>
struct Data<qfp::BinaryOperator<T, K>> : RecordBase<qfp::BinaryOperator<T, K>>
{
    Index<qfp::BinaryOperator<T, K>> index;
    K op {};
    Data<qfp::FunctionExpression<T>> lhs;
    Data<qfp::FunctionExpression<T>> rhs;

    // The sides are compared in order, so `(+ a b)` and `(+ b a)` are different records although
    // their sums are equal.
    auto identifying_members() const { return std::tie(op, lhs, rhs); }
};

// One operator over a list of operands, so `(+ a b c)` can be held as a single record with three
// arguments. The order of the arguments counts for identity.
template<typename T>
struct Data<qfp::MultiOperator<T>> : RecordBase<qfp::MultiOperator<T>>
{
    Index<qfp::MultiOperator<T>> index;
    qf::ArithmeticOperatorKind op = qf::ArithmeticOperatorKind::ADD;
    Vector<Data<qfp::FunctionExpression<T>>> args;

    auto identifying_members() const { return std::tie(op, args); }
};

// Applies `op` with the value of `function_expression` to the function term: `(decrease (fuel) 2)`
// holds DECREASE, the term `(fuel)` and the constant 2.
template<typename T, typename S>
struct Data<qfp::NumericEffect<T, S>> : RecordBase<qfp::NumericEffect<T, S>>
{
    Index<qfp::NumericEffect<T, S>> index;
    qf::NumericEffectOperatorKind op = qf::NumericEffectOperatorKind::ASSIGN;
    Index<qfp::FunctionTerm<T, S>> function_term;
    Data<qfp::FunctionExpression<T>> function_expression;

    auto identifying_members() const { return std::tie(op, function_term, function_expression); }
};

// A conjunction over schema variables. Literals are split by the kind of their predicate because
// the index type differs per kind; code that walks the whole condition has to visit the three
// lists and the numeric constraints.
template<>
struct Data<qfp::ConjunctiveCondition<qel::LiftedTag>> : RecordBase<qfp::ConjunctiveCondition<qel::LiftedTag>>
{
    Index<qfp::ConjunctiveCondition<qel::LiftedTag>> index;
    Vector<Index<qf::Variable>> variables;
    Vector<Index<qfp::Literal<qel::LiftedTag, qf::StaticTag>>> static_literals;
    Vector<Index<qfp::Literal<qel::LiftedTag, qf::FluentTag>>> fluent_literals;
    Vector<Index<qfp::Literal<qel::LiftedTag, qf::DerivedTag>>> derived_literals;
    Vector<Data<qfp::BooleanOperator<qel::LiftedTag>>> numeric_constraints;

    // The variable list counts too: the same literals under another list of variables are another
    // condition.
    auto identifying_members() const { return std::tie(variables, static_literals, fluent_literals, derived_literals, numeric_constraints); }
};

/// Fluent conditions of ground tasks are FDR facts.
template<>
struct Data<qfp::ConjunctiveCondition<qel::GroundTag>> : RecordBase<qfp::ConjunctiveCondition<qel::GroundTag>>
{
    Index<qfp::ConjunctiveCondition<qel::GroundTag>> index;
    Vector<Index<qfp::Literal<qel::GroundTag, qf::StaticTag>>> static_literals;
    Vector<Index<qfp::Literal<qel::GroundTag, qf::DerivedTag>>> derived_literals;
    // Facts that must hold: the variable has exactly this value.
    Vector<Data<qfp::FDRFact<qf::FluentTag>>> positive_fdr_facts;
    // Facts that must not hold. They need a list of their own since a negation is not one value:
    // with three atoms, the negation of the first is the fact (variable, 1) here and is met by the
    // values 0, 2 and 3.
    Vector<Data<qfp::FDRFact<qf::FluentTag>>> negative_fdr_facts;
    Vector<Data<qfp::BooleanOperator<qel::GroundTag>>> numeric_constraints;

    auto identifying_members() const { return std::tie(static_literals, derived_literals, positive_fdr_facts, negative_fdr_facts, numeric_constraints); }
};

// Effects over schema variables. Additions and deletions share one list and are told apart by the
// literals' polarity, whereas the ground form keeps two lists.
template<>
struct Data<qfp::ConjunctiveEffect<qel::LiftedTag>> : RecordBase<qfp::ConjunctiveEffect<qel::LiftedTag>>
{
    Index<qfp::ConjunctiveEffect<qel::LiftedTag>> index;
    Vector<Index<qfp::Literal<qel::LiftedTag, qf::FluentTag>>> literals;
    Vector<Data<qfp::NumericEffectOperator<qel::LiftedTag, qf::FluentTag>>> numeric_effects;
    // At most one per effect, which matches the single optional auxiliary function of a domain.
    Optional<Data<qfp::NumericEffectOperator<qel::LiftedTag, qf::AuxiliaryTag>>> auxiliary_numeric_effect;

    auto identifying_members() const { return std::tie(literals, numeric_effects, auxiliary_numeric_effect); }
};

// Effects on FDR variables. If a variable's atoms are `(at a)` and `(at b)`, moving from a to b
// deletes the fact (variable, 1) and adds (variable, 2).
template<>
struct Data<qfp::ConjunctiveEffect<qel::GroundTag>> : RecordBase<qfp::ConjunctiveEffect<qel::GroundTag>>
{
    Index<qfp::ConjunctiveEffect<qel::GroundTag>> index;
    Vector<Data<qfp::FDRFact<qf::FluentTag>>> add_fdr_facts;
    Vector<Data<qfp::FDRFact<qf::FluentTag>>> delete_fdr_facts;
    Vector<Data<qfp::NumericEffectOperator<qel::GroundTag, qf::FluentTag>>> numeric_effects;
    Optional<Data<qfp::NumericEffectOperator<qel::GroundTag, qf::AuxiliaryTag>>> auxiliary_numeric_effect;

    auto identifying_members() const { return std::tie(add_fdr_facts, delete_fdr_facts, numeric_effects, auxiliary_numeric_effect); }
};

// An effect guarded by a condition, with a list of variables of its own besides those of the
// action.
template<>
struct Data<qfp::ConditionalEffect<qel::LiftedTag>> : RecordBase<qfp::ConditionalEffect<qel::LiftedTag>>
{
    Index<qfp::ConditionalEffect<qel::LiftedTag>> index;
    Vector<Index<qf::Variable>> variables;
    Index<qfp::ConjunctiveCondition<qel::LiftedTag>> condition;
    Index<qfp::ConjunctiveEffect<qel::LiftedTag>> effect;

    auto identifying_members() const { return std::tie(variables, condition, effect); }
};

template<>
struct Data<qfp::ConditionalEffect<qel::GroundTag>> : RecordBase<qfp::ConditionalEffect<qel::GroundTag>>
{
    Index<qfp::ConditionalEffect<qel::GroundTag>> index;
    Index<qfp::ConjunctiveCondition<qel::GroundTag>> condition;
    Index<qfp::ConjunctiveEffect<qel::GroundTag>> effect;

    // No binding is stored, so two instantiations that end up with the same condition and effect
    // have the same identity. Ground actions and axioms differ here: their binding keeps them
    // apart.
    auto identifying_members() const { return std::tie(condition, effect); }
};

// An action schema. `condition` guards the action as a whole, and each entry of `effects` has a
// further condition of its own.
template<>
struct Data<qfp::Action<qel::LiftedTag>> : RecordBase<qfp::Action<qel::LiftedTag>>
{
    Index<qfp::Action<qel::LiftedTag>> index;
    String name;
    String original_name;
    // Stored separately from `variables`, so the arity must not be taken from the length of that
    // list, nor the reverse.
    std::uint32_t original_arity = 0;
    Vector<Index<qf::Variable>> variables;
    Index<qfp::ConjunctiveCondition<qel::LiftedTag>> condition;
    // There is no separate form for unconditional effects: the entries are conditional effect
    // records throughout.
    Vector<Index<qfp::ConditionalEffect<qel::LiftedTag>>> effects;

    auto identifying_members() const { return std::tie(name, original_name, original_arity, variables, condition, effects); }
};

// An instantiated action. It carries no name or parameters; the binding leads to the lifted action
// as its relation and to the objects it was applied to.
template<>
struct Data<qfp::Action<qel::GroundTag>> : RecordBase<qfp::Action<qel::GroundTag>>
{
    Index<qfp::Action<qel::GroundTag>> index;
    qf::BindingIndex<qfp::Action<qel::LiftedTag>> binding;
    Index<qfp::ConjunctiveCondition<qel::GroundTag>> condition;
    Vector<Index<qfp::ConditionalEffect<qel::GroundTag>>> effects;

    auto identifying_members() const { return std::tie(binding, condition, effects); }
};

// A rule that derives `head` when `body` holds. The head is an atom, not a literal, so a rule
// cannot derive a negation, and its type admits derived predicates only.
template<>
struct Data<qfp::Axiom<qel::LiftedTag>> : RecordBase<qfp::Axiom<qel::LiftedTag>>
{
    Index<qfp::Axiom<qel::LiftedTag>> index;
    Vector<Index<qf::Variable>> variables;
    Index<qfp::ConjunctiveCondition<qel::LiftedTag>> body;
    Index<qfp::Atom<qel::LiftedTag, qf::DerivedTag>> head;

    auto identifying_members() const { return std::tie(variables, body, head); }
};

// An instantiated rule; the binding leads back to the lifted axiom and the objects chosen for it.
template<>
struct Data<qfp::Axiom<qel::GroundTag>> : RecordBase<qfp::Axiom<qel::GroundTag>>
{
    Index<qfp::Axiom<qel::GroundTag>> index;
    qf::BindingIndex<qfp::Axiom<qel::LiftedTag>> binding;
    Index<qfp::ConjunctiveCondition<qel::GroundTag>> body;
    Index<qfp::Atom<qel::GroundTag, qf::DerivedTag>> head;

    auto identifying_members() const { return std::tie(binding, body, head); }
};

// What a plan is measured by. The expression is ground for lifted tasks too, so it needs no
// variables bound and may name auxiliary function terms.
template<>
struct Data<qfp::Metric> : RecordBase<qfp::Metric>
{
    Index<qfp::Metric> index;
    qf::OptimizationDirection optimization_direction = qf::OptimizationDirection::MINIMIZE;
    Data<qfp::FunctionExpression<qel::GroundTag>> function_expression;

    auto identifying_members() const { return std::tie(optimization_direction, function_expression); }
};

// What the tasks of a domain share. Predicates and functions are listed by kind, so finding a
// symbol by name means searching more than one list.
template<>
struct Data<qfp::Domain> : RecordBase<qfp::Domain>
{
    Index<qfp::Domain> index;
    String name;
    Vector<Index<qf::Predicate<qf::StaticTag>>> static_predicates;
    Vector<Index<qf::Predicate<qf::FluentTag>>> fluent_predicates;
    Vector<Index<qf::Predicate<qf::DerivedTag>>> derived_predicates;
    Vector<Index<qf::Function<qf::StaticTag>>> static_functions;
    Vector<Index<qf::Function<qf::FluentTag>>> fluent_functions;
    Optional<Index<qf::Function<qf::AuxiliaryTag>>> auxiliary_function;
    Vector<Index<qf::ObjectSymbol>> constants;
    Vector<Index<qfp::Action<qel::LiftedTag>>> actions;
    Vector<Index<qfp::Axiom<qel::LiftedTag>>> axioms;

    // The lists are compared in order, so the same symbols listed in another order make a
    // different domain record.
    auto identifying_members() const
    {
        return std::tie(name, static_predicates, fluent_predicates, derived_predicates, static_functions, fluent_functions, auxiliary_function, constants, actions, axioms);
    }
};

// A problem before grounding. Its atoms, function values and goal are ground already; what remains
// lifted are the axioms here and the actions and axioms of the domain.
template<>
struct Data<qfp::Task<qel::LiftedTag>> : RecordBase<qfp::Task<qel::LiftedTag>>
{
    Index<qfp::Task<qel::LiftedTag>> index;
    String name;
    Index<qfp::Domain> domain;
    // The task's own list, stored apart from the derived predicates in the domain record.
    Vector<Index<qf::Predicate<qf::DerivedTag>>> derived_predicates;
    Vector<Index<qf::ObjectSymbol>> objects;
    Vector<Index<qfp::Atom<qel::GroundTag, qf::StaticTag>>> static_ground_atoms;
    Vector<Index<qfp::Atom<qel::GroundTag, qf::FluentTag>>> fluent_ground_atoms;
    Vector<Index<qfp::FunctionTermValue<qel::GroundTag, qf::StaticTag>>> static_ground_function_term_values;
    Vector<Index<qfp::FunctionTermValue<qel::GroundTag, qf::FluentTag>>> fluent_ground_function_term_values;
    Optional<Index<qfp::FunctionTermValue<qel::GroundTag, qf::AuxiliaryTag>>> auxiliary_ground_function_term_value;
    // A ground condition, so its fluent part consists of FDR facts even though a lifted task lists
    // no FDR variables; the variables are found through the repository layers.
    Index<qfp::ConjunctiveCondition<qel::GroundTag>> goal;
    // Empty for a task without a metric.
    Optional<Index<qfp::Metric>> metric;
    Vector<Index<qfp::Axiom<qel::LiftedTag>>> axioms;

    auto identifying_members() const
    {
        return std::tie(name, domain, derived_predicates, objects, static_ground_atoms, fluent_ground_atoms, static_ground_function_term_values,
                        fluent_ground_function_term_values, auxiliary_ground_function_term_value, goal, metric, axioms);
    }
};

// A problem after grounding: it adds the derived ground atoms, the FDR variables and facts, and
// the instantiated actions and axioms. The goal stands at another position than in the lifted
// record, so the two layouts cannot be read interchangeably.
template<>
struct Data<qfp::Task<qel::GroundTag>> : RecordBase<qfp::Task<qel::GroundTag>>
{
    Index<qfp::Task<qel::GroundTag>> index;
    String name;
    Index<qfp::Domain> domain;
    Vector<Index<qf::Predicate<qf::DerivedTag>>> derived_predicates;
    Vector<Index<qf::ObjectSymbol>> objects;
    Vector<Index<qfp::Atom<qel::GroundTag, qf::StaticTag>>> static_ground_atoms;
    Vector<Index<qfp::Atom<qel::GroundTag, qf::FluentTag>>> fluent_ground_atoms;
    Vector<Index<qfp::Atom<qel::GroundTag, qf::DerivedTag>>> derived_ground_atoms;
    Vector<Index<qfp::FunctionTermValue<qel::GroundTag, qf::StaticTag>>> static_ground_function_term_values;
    Vector<Index<qfp::FunctionTermValue<qel::GroundTag, qf::FluentTag>>> fluent_ground_function_term_values;
    Optional<Index<qfp::FunctionTermValue<qel::GroundTag, qf::AuxiliaryTag>>> auxiliary_ground_function_term_value;
    Optional<Index<qfp::Metric>> metric;
    // Still the lifted rules; their instances are in `ground_axioms`.
    Vector<Index<qfp::Axiom<qel::LiftedTag>>> axioms;
    Vector<Index<qfp::FDRVariable<qf::FluentTag>>> fdr_variables;
    Vector<Data<qfp::FDRFact<qf::FluentTag>>> fdr_facts;
    Index<qfp::ConjunctiveCondition<qel::GroundTag>> goal;
    Vector<Index<qfp::Action<qel::GroundTag>>> ground_actions;
    Vector<Index<qfp::Axiom<qel::GroundTag>>> ground_axioms;

    // A field added to the record has to be added here as well, or two tasks that differ only in
    // that field compare equal.
    auto identifying_members() const
    {
        return std::tie(name, domain, derived_predicates, objects, static_ground_atoms, fluent_ground_atoms, derived_ground_atoms,
                        static_ground_function_term_values, fluent_ground_function_term_values, auxiliary_ground_function_term_value, metric,
                        axioms, fdr_variables, fdr_facts, goal, ground_actions, ground_axioms);
    }
};

// A finite-domain variable over atoms of which at most one holds at a time, so n atoms need n + 1
// values.
template<typename S>
struct Data<qfp::FDRVariable<S>> : RecordBase<qfp::FDRVariable<S>>
{
    Index<qfp::FDRVariable<S>> index;
    /// Value v >= 1 means atom v - 1 holds, 0 that none does.
    Vector<Index<qfp::Atom<qel::GroundTag, S>>> atoms;

    // Order matters because facts refer to atoms by position: value 1 means `(at a)` for the list
    // `(at a)`, `(at b)`, but `(at b)` for the reversed list.
    auto identifying_members() const { return std::tie(atoms); }
};
}
