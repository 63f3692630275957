#pragma once

// The parsed planning domain and problem: schemas over numbered variables and
// objects numbered densely (domain constants first, then the problem's objects).

#include "qel/formalism/operator_kinds.hpp"
#include "qel/formalism/repository.hpp"

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace qel::core
{
enum class PredicateKind : std::uint8_t
{
    STATIC = 0,
    FLUENT = 1,
    DERIVED = 2,
};

enum class FunctionKind : std::uint8_t
{
    STATIC = 0,
    FLUENT = 1,
    AUXILIARY = 2,
};

/// Tables by predicate kind and by function kind have one entry per kind.
inline constexpr std::size_t num_predicate_kinds = 3;
inline constexpr std::size_t num_function_kinds = 3;

/// An object number, or the number of a variable of the enclosing schema.
struct TermRef
{
    std::uint32_t value = 0;
    bool is_variable = false;

    friend bool operator==(const TermRef&, const TermRef&) = default;
};

struct PredicateRef
{
    PredicateKind kind = PredicateKind::STATIC;
    std::uint32_t index = 0;  ///< position among the predicates of its kind

    friend bool operator==(const PredicateRef&, const PredicateRef&) = default;
};

struct FunctionRef
{
    FunctionKind kind = FunctionKind::STATIC;
    std::uint32_t index = 0;

    friend bool operator==(const FunctionRef&, const FunctionRef&) = default;
};

struct AtomSchema
{
    PredicateRef predicate;
    std::vector<TermRef> terms;
};

struct LiteralSchema
{
    AtomSchema atom;
    bool positive = true;
};

struct FunctionTermSchema
{
    FunctionRef function;
    std::vector<TermRef> terms;
};

/// A numeric expression; the alternatives mirror PDDL's: numbers, function
/// terms, unary minus, binary operators and n-ary sums and products. A tree is
/// destroyed in the same stack at any depth, by a destructor out of line
/// (expression_release.cpp), as a ground expression is.
struct Expression
{
    enum class Kind : std::uint8_t
    {
        NUMBER,
        FUNCTION_TERM,
        UNARY,
        BINARY,
        MULTI,
    };

    Kind kind = Kind::NUMBER;
    double number = 0.0;
    FunctionTermSchema function_term;
    formalism::ArithmeticOperatorKind op = formalism::ArithmeticOperatorKind::ADD;
    std::vector<Expression> args;

    Expression() = default;
    Expression(const Expression&) = default;
    Expression(Expression&&) noexcept = default;
    Expression& operator=(const Expression&) = default;
    Expression& operator=(Expression&&) noexcept = default;
    ~Expression();
};

struct NumericConstraint
{
    formalism::BooleanOperatorKind op = formalism::BooleanOperatorKind::EQUAL;
    Expression lhs;
    Expression rhs;
};

struct NumericEffectSchema
{
    formalism::NumericEffectOperatorKind op = formalism::NumericEffectOperatorKind::ASSIGN;
    FunctionTermSchema target;
    Expression value;
};

struct ConditionSchema
{
    std::vector<LiteralSchema> literals;
    std::vector<NumericConstraint> numeric_constraints;
};

struct ConditionalEffectSchema
{
    std::vector<std::uint32_t> variables;  ///< the forall variables, by number
    ConditionSchema condition;
    std::vector<LiteralSchema> literals;   ///< fluent atoms added (positive) or deleted
    std::vector<NumericEffectSchema> numeric_effects;
    std::optional<NumericEffectSchema> auxiliary_effect;
};

/// Where a definition starts in its source text.
struct Location
{
    std::uint32_t line = 0;
    std::uint32_t column = 0;
};

struct ActionSchema
{
    std::string name;
    Location location;  ///< of "(:action", in the domain's source
    std::uint32_t arity = 0;                  ///< parameters are variables 0..arity-1
    std::vector<std::string> variable_names;  ///< parameters, then forall variables
    ConditionSchema precondition;
    std::vector<ConditionalEffectSchema> effects;  ///< effect 0 is the unconditional part
};

struct AxiomSchema
{
    std::uint32_t head = 0;  ///< derived predicate
    std::vector<TermRef> head_terms;
    std::vector<std::string> variable_names;  ///< head parameters, then body variables
    ConditionSchema body;
};

struct PredicateInfo
{
    std::string name;
    std::uint32_t arity = 0;
};

struct FunctionInfo
{
    std::string name;
    std::uint32_t arity = 0;
};

struct TypeInfo
{
    std::string name;
    std::vector<std::uint32_t> ancestors;  ///< proper supertypes, "object" excluded
    std::optional<std::uint32_t> predicate;  ///< static type predicate, none for "object"
    std::vector<std::uint32_t> members;      ///< for "(either ...)": the types it unites; empty otherwise
};

/// The domain's layer of the formalism repository and its records.
struct DomainRecords
{
    std::shared_ptr<formalism::Repository> repository;
    zub::Index<formalism::planning::Domain> domain;
    std::vector<zub::Index<formalism::planning::Action<LiftedTag>>> actions;
    std::vector<zub::Index<formalism::planning::Axiom<LiftedTag>>> axioms;
};

struct Domain
{
    std::string name;
    std::string source;
    std::vector<std::string> requirements;
    std::vector<TypeInfo> types;  ///< type 0 is "object"
    std::array<std::vector<PredicateInfo>, num_predicate_kinds> predicates;
    std::array<std::vector<FunctionInfo>, num_function_kinds> functions;
    std::uint32_t equality_predicate = 0;  ///< static "="
    std::vector<std::string> constants;
    std::vector<std::uint32_t> constant_types;
    std::vector<ActionSchema> actions;
    std::vector<AxiomSchema> axioms;
    /// Axioms of reader-made static predicates (conditions over static
    /// predicates only), evaluated once per task; each predicate's axioms
    /// read only predicates before it.
    std::vector<AxiomSchema> static_axioms;

    std::unordered_map<std::string, std::uint32_t> type_by_name;
    std::unordered_map<std::string, PredicateRef> predicate_by_name;
    std::unordered_map<std::string, FunctionRef> function_by_name;
    std::unordered_map<std::string, std::uint32_t> constant_by_name;

    DomainRecords records;
    /// Task layers made on this domain so far; numbers each one's range of relation-binding rows.
    mutable std::atomic<std::uint32_t> num_task_layers { 0 };
};

struct InitialAtom
{
    PredicateRef predicate;
    std::vector<std::uint32_t> objects;
};

struct InitialValue
{
    FunctionRef function;
    std::vector<std::uint32_t> objects;
    double value = 0.0;
    Location location;  ///< in the problem's source
};

struct Metric
{
    formalism::OptimizationDirection direction = formalism::OptimizationDirection::MINIMIZE;
    Expression expression;  ///< ground: terms are objects
};

struct Problem
{
    std::string name;
    std::string source;
    std::shared_ptr<const Domain> domain;
    std::vector<std::string> objects;  ///< constants first, then the problem's objects
    std::vector<std::uint32_t> object_types;
    std::vector<PredicateInfo> derived_predicates;  ///< the problem's own, numbered after the domain's
    std::vector<AxiomSchema> axioms;                ///< the problem's own, over the extended predicate list
    std::vector<InitialAtom> initial_atoms;      ///< static and fluent, types and "=" included
    std::vector<InitialValue> initial_values;
    ConditionSchema goal;  ///< ground: terms are objects
    std::optional<Metric> metric;
};
}
