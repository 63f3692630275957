#pragma once

// What the domain and the problem reader share: typed lists, conditions in
// disjunctive normal form, and the reading of terms, atoms, numeric
// expressions and conditions of schemas.

#include "core/model.hpp"
#include "foundation/stack_room.hpp"
#include "pddl/sexpr.hpp"

#include <algorithm>
#include <fmt/format.h>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

namespace qel::pddl
{
using core::AtomSchema;
using core::AxiomSchema;
using core::ConditionSchema;
using core::Expression;
using core::FunctionTermSchema;
using core::LiteralSchema;
using core::NumericConstraint;
using core::PredicateKind;
using core::PredicateRef;
using core::TermRef;
using formalism::ArithmeticOperatorKind;
using formalism::BooleanOperatorKind;
using formalism::NumericEffectOperatorKind;

/// The number a symbol spells as a decimal literal, if it is one.
std::optional<double> parse_number(const SExpr& node);

/// The comparison that holds exactly where `op` does not.
BooleanOperatorKind negated(BooleanOperatorKind op);

/// A condition in disjunctive normal form: one entry per disjunct.
using Disjuncts = std::vector<ConditionSchema>;

/// Appends the literals and numeric constraints of `conjunct` to `condition`.
void add_conjunct(ConditionSchema& condition, const ConditionSchema& conjunct);

/// Every disjunct of `left` joined with every disjunct of `right`, those of
/// `left` first and in order; where `right` has one disjunct, the disjuncts
/// of `left` are extended in place, so that folding the conjuncts of a
/// conjunction into one result costs their size alone.
Disjuncts conjoin(Disjuncts left, const Disjuncts& right);

inline bool is_variable(const SExpr& node) { return node.is_symbol() && !node.symbol.empty() && node.symbol.front() == '?'; }

struct TypedName
{
    const SExpr* name;
    const SExpr* type;  ///< null for the implicit "object"
};

/// "a b - t c" -> (a, t), (b, t), (c, object); items may be symbols or lists.
std::vector<TypedName> parse_typed_list(const Source& source, const std::vector<SExpr>& items, std::size_t first);

/// Removes the variables that neither the head nor the body mentions and
/// renumbers the others in order. Such a variable would range over every
/// object and yield the same head once for each.
void drop_unused_variables(AxiomSchema& axiom);

/// The operands of a condition's top-level conjunctions, nested ones
/// flattened: the condition itself where it is no "(and ...)".
std::vector<const SExpr*> conjuncts(const SExpr& condition);

/// The variables in scope while one schema is read.
struct Scope
{
    std::vector<std::string>& names;  ///< by variable number
    std::vector<std::pair<std::string, std::uint32_t>> visible;
    /// Effect conditions cannot add variables to their schema: there every
    /// quantifier becomes a derived atom.
    bool derive_quantifiers = false;
    /// The type literals of the variables in `names`.
    std::vector<LiteralSchema> type_literals;

    /// Forgets the variables numbered from `count` on.
    void truncate(std::size_t count)
    {
        names.resize(count);
        std::erase_if(type_literals, [&](const LiteralSchema& literal) { return literal.atom.terms.front().value >= count; });
    }

    std::optional<std::uint32_t> find(const std::string& name) const
    {
        for (auto it = visible.rbegin(); it != visible.rend(); ++it)
            if (it->first == name)
                return it->second;
        return std::nullopt;
    }
};


/// Reads terms, atoms, numeric expressions and conditions of schemas, made
/// and used on one thread: each level of a condition, an effect or an
/// expression checks the room left on that thread's stack. The domain and
/// problem readers derive from it and say how names resolve:
/// `resolve_object`, `resolve_either`, `resolve_predicate`, `resolve_function`,
/// `on_function_read`, `compile_predicate` (a new derived predicate for a
/// quantified condition) and `add_axiom`.
template<typename Reader>
class SchemaReader
{
protected:
    explicit SchemaReader(std::string source_name) : m_source { std::move(source_name) } {}

    Reader& self() { return static_cast<Reader&>(*this); }
    const Reader& self() const { return static_cast<const Reader&>(*this); }

    /// The text read as "(define (KIND NAME) SECTION ...)"; NAME goes to `name`.
    Document read_definition(std::string_view text, std::string_view kind, std::string& name) const
    {
        auto document = read_sexpr(text, m_source);
        const auto& root = document.root();
        if (!root.is_form("define"))
            m_source.fail(root, fmt::format("expected '(define ({} NAME) ...)'", kind));
        if (root.items.size() < 2 || !root.items[1].is_form(kind) || root.items[1].items.size() != 2 || !root.items[1].items[1].is_symbol())
            m_source.fail(root, fmt::format("expected '({} NAME)' after 'define'", kind));
        name = root.items[1].items[1].symbol;
        return document;
    }

    /// The type a typed list names: "object" where none is named, the union
    /// of the members for "(either TYPE ...)".
    std::uint32_t find_type(const SExpr* type)
    {
        if (!type)
            return 0;
        if (!type->is_form("either"))
            return find_named_type(*type);
        if (type->items.size() < 2)
            m_source.fail(*type, "expected '(either TYPE ...)' with at least one type");
        std::vector<std::uint32_t> members;
        for (std::size_t i = 1; i < type->items.size(); ++i)
        {
            if (!type->items[i].is_symbol())
                m_source.fail(type->items[i], "expected a type name");
            members.push_back(find_named_type(type->items[i]));
        }
        std::ranges::sort(members);
        members.erase(std::unique(members.begin(), members.end()), members.end());
        if (members.front() == 0)
            return 0;
        if (members.size() == 1)
            return members.front();
        std::string name = "(either";
        for (const auto member : members)
            name += " " + self().domain().types[member].name;
        name += ")";
        return self().resolve_either(name, std::move(members), *type);
    }

    std::uint32_t find_named_type(const SExpr& type) const
    {
        const auto it = self().domain().type_by_name.find(type.symbol);
        if (it == self().domain().type_by_name.end())
            m_source.fail(type, fmt::format("undefined type '{}'", type.symbol));
        return it->second;
    }

    /// The type of a declared object or constant: a type name only.
    std::uint32_t find_object_type(const SExpr* type) const
    {
        if (type && !type->is_symbol())
            m_source.fail(*type, "an object's type must be a type name, not an 'either' type");
        return type ? find_named_type(*type) : 0;
    }

    // ---------------------------------------------------------------- terms, atoms, expressions

    TermRef read_term(const SExpr& node, const Scope& scope)
    {
        if (node.is_list)
            m_source.fail(node, "expected a variable or an object");
        if (is_variable(node))
        {
            const auto variable = scope.find(node.symbol);
            if (!variable)
                m_source.fail(node, fmt::format("undefined variable '{}'", node.symbol));
            return TermRef { *variable, true };
        }
        return self().resolve_object(node);
    }

    /// The arguments of "(name term ...)" after checking them against the arity.
    std::vector<TermRef> read_arguments(const SExpr& node, const Scope& scope, const char* kind, std::uint32_t arity)
    {
        if (node.items.size() - 1 != arity)
            m_source.fail(node, fmt::format("{} '{}' takes {} argument(s) but {} were given", kind, node.items[0].symbol, arity, node.items.size() - 1));
        std::vector<TermRef> terms;
        for (std::size_t i = 1; i < node.items.size(); ++i)
            terms.push_back(read_term(node.items[i], scope));
        return terms;
    }

    AtomSchema read_atom(const SExpr& node, const Scope& scope)
    {
        if (!node.is_list || node.items.empty() || !node.items[0].is_symbol())
            m_source.fail(node, "expected an atom such as '(on ?x ?y)'");
        const auto [predicate, arity] = self().resolve_predicate(node.items[0]);
        return AtomSchema { predicate, read_arguments(node, scope, "predicate", arity) };
    }

    FunctionTermSchema read_function_term(const SExpr& node, const Scope& scope)
    {
        const auto [function, arity] = self().resolve_function(node.items[0]);
        return FunctionTermSchema { function, read_arguments(node, scope, "function", arity) };
    }

    /// Refuses to read into `node` (a level of a condition, an effect or an
    /// expression) where the thread's stack has too little room left for it.
    void check_stack_room(const SExpr& node) const
    {
        if (m_stack_room.is_short())
            m_source.fail(node, "the text is nested too deeply for the stack of this thread");
    }

    Expression read_expression(const SExpr& node, const Scope& scope)
    {
        check_stack_room(node);
        Expression expression;
        if (const auto number = parse_number(node))
        {
            expression.number = *number;
            return expression;
        }
        if (node.is_symbol())
            m_source.fail(node, "expected a number");
        if (node.items.empty() || !node.items[0].is_symbol())
            m_source.fail(node, "expected a number, a function term or an arithmetic expression");
        static const std::unordered_map<std::string, ArithmeticOperatorKind> operators = {
            { "+", ArithmeticOperatorKind::ADD },
            { "-", ArithmeticOperatorKind::SUB },
            { "*", ArithmeticOperatorKind::MUL },
            { "/", ArithmeticOperatorKind::DIV },
        };
        const auto op = operators.find(node.items[0].symbol);
        if (op == operators.end())
        {
            expression.kind = Expression::Kind::FUNCTION_TERM;
            expression.function_term = read_function_term(node, scope);
            self().on_function_read(expression.function_term.function);
            return expression;
        }
        const auto num_args = node.items.size() - 1;
        expression.op = op->second;
        if (num_args == 1 && op->second == ArithmeticOperatorKind::SUB)
            expression.kind = Expression::Kind::UNARY;
        else if (num_args == 2)
            expression.kind = Expression::Kind::BINARY;
        else if (num_args > 2 && (op->second == ArithmeticOperatorKind::ADD || op->second == ArithmeticOperatorKind::MUL))
            expression.kind = Expression::Kind::MULTI;
        else
            m_source.fail(node, fmt::format("operator '{}' cannot take {} argument(s)", node.items[0].symbol, num_args));
        for (std::size_t i = 1; i < node.items.size(); ++i)
            expression.args.push_back(read_expression(node.items[i], scope));
        return expression;
    }

    // ---------------------------------------------------------------- conditions

    std::uint32_t introduce(Scope& scope, const SExpr& name)
    {
        const auto number = static_cast<std::uint32_t>(scope.names.size());
        scope.names.push_back(name.symbol);
        scope.visible.emplace_back(name.symbol, number);
        return number;
    }

    /// Declares the typed variables of `list` from its item `first` on; their
    /// type literals go into `condition`.
    std::vector<std::uint32_t> introduce_typed(Scope& scope, const SExpr& list, ConditionSchema& condition, std::size_t first = 0)
    {
        if (!list.is_list)
            m_source.fail(list, "expected a parenthesized variable list");
        std::vector<std::uint32_t> numbers;
        for (const auto& entry : parse_typed_list(m_source, list.items, first))
        {
            if (!is_variable(*entry.name))
                m_source.fail(*entry.name, "expected a variable such as '?x'");
            const auto number = introduce(scope, *entry.name);
            numbers.push_back(number);
            const auto first = condition.literals.size();
            add_type_literals(find_type(entry.type), TermRef { number, true }, condition);
            scope.type_literals.insert(scope.type_literals.end(), condition.literals.begin() + static_cast<std::ptrdiff_t>(first), condition.literals.end());
        }
        return numbers;
    }

    void add_type_literals(std::uint32_t type, TermRef term, ConditionSchema& condition) const
    {
        if (type == 0)
            return;
        condition.literals.push_back(LiteralSchema { AtomSchema { PredicateRef { PredicateKind::STATIC, *self().domain().types[type].predicate }, { term } }, true });
    }

    /// The condition, or its negation when `positive` is false, in disjunctive
    /// normal form. Existential variables join the schema's variables; a
    /// universal quantifier (or a negated existential one) becomes a negated
    /// derived atom whose axioms carry the quantified variables.
    Disjuncts read_condition(const SExpr& node, Scope& scope, bool positive = true)
    {
        check_stack_room(node);
        if (!node.is_list)
            m_source.fail(node, "expected a condition in parentheses");
        if (node.items.empty())
            return Disjuncts { ConditionSchema {} };
        if (!node.items[0].is_symbol())
            m_source.fail(node, "expected a condition keyword or a predicate name");
        const auto& keyword = node.items[0].symbol;
        if (keyword == "and" || keyword == "or")
        {
            if ((keyword == "and") == positive)
            {
                Disjuncts result { ConditionSchema {} };
                for (std::size_t i = 1; i < node.items.size(); ++i)
                    result = conjoin(std::move(result), read_condition(node.items[i], scope, positive));
                return result;
            }
            Disjuncts result;
            for (std::size_t i = 1; i < node.items.size(); ++i)
                for (auto& disjunct : read_condition(node.items[i], scope, positive))
                    result.push_back(std::move(disjunct));
            return result;
        }
        if (keyword == "not")
        {
            if (node.items.size() != 2)
                m_source.fail(node, "expected '(not CONDITION)'");
            return read_condition(node.items[1], scope, !positive);
        }
        if (keyword == "imply")
        {
            if (node.items.size() != 3)
                m_source.fail(node, "expected '(imply CONDITION CONDITION)'");
            // (imply a b) is (or (not a) b); its negation (and a (not b)).
            if (!positive)
                return conjoin(read_condition(node.items[1], scope, true), read_condition(node.items[2], scope, false));
            auto result = read_condition(node.items[1], scope, false);
            for (auto& disjunct : read_condition(node.items[2], scope, true))
                result.push_back(std::move(disjunct));
            return result;
        }
        if (keyword == "exists" || keyword == "forall")
        {
            if (node.items.size() != 3)
                m_source.fail(node, fmt::format("expected '({} (VARIABLES) CONDITION)'", keyword));
            const bool existential = (keyword == "exists") == positive;
            if (existential && !scope.derive_quantifiers)
            {
                const auto visible = scope.visible.size();
                ConditionSchema types;
                introduce_typed(scope, node.items[1], types);
                auto result = conjoin(Disjuncts { types }, read_condition(node.items[2], scope, positive));
                scope.visible.resize(visible);
                return result;
            }
            // (forall V a) is (not (exists V (not a))).
            return Disjuncts { derived_existential(node, scope, keyword == "exists", existential) };
        }
        ConditionSchema condition;
        read_primitive(node, scope, positive, condition);
        return Disjuncts { condition };
    }

    /// (exists V body), negated unless `literal_positive`, where body is read
    /// with the given polarity: a derived atom over the outer variables that
    /// the body reads.
    ConditionSchema derived_existential(const SExpr& node, Scope& scope, bool body_positive, bool literal_positive)
    {
        const auto outer_count = static_cast<std::uint32_t>(scope.names.size());
        const auto visible = scope.visible.size();
        ConditionSchema types;
        introduce_typed(scope, node.items[1], types);
        auto disjuncts = conjoin(Disjuncts { types }, read_condition(node.items[2], scope, body_positive));
        scope.visible.resize(visible);
        std::vector<std::string> inner_names(scope.names.begin() + outer_count, scope.names.end());
        scope.truncate(outer_count);
        return derived_condition(std::move(disjuncts), scope, inner_names, "quantified-condition", node, literal_positive);
    }

    /// A literal of a new derived predicate that holds where one of the
    /// disjuncts does, negated unless `literal_positive`. Its arguments are the
    /// variables of `scope` that the disjuncts read, and its axioms require
    /// their types too: the literal is only ever read where they hold.
    /// Variables numbered from `scope.names.size()` on are the disjuncts' own,
    /// named `inner_names`.
    ConditionSchema derived_condition(Disjuncts disjuncts, const Scope& scope, const std::vector<std::string>& inner_names, const std::string& name,
                                      const SExpr& at, bool literal_positive)
    {
        const auto outer_count = static_cast<std::uint32_t>(scope.names.size());
        std::vector<std::uint32_t> outer;
        for (auto& disjunct : disjuncts)
            for_each_term(disjunct,
                          [&](TermRef& term)
                          {
                              if (term.is_variable && term.value < outer_count && std::find(outer.begin(), outer.end(), term.value) == outer.end())
                                  outer.push_back(term.value);
                          });
        std::sort(outer.begin(), outer.end());
        for (auto& disjunct : disjuncts)
            for (const auto& type : scope.type_literals)
                if (std::ranges::binary_search(outer, type.atom.terms.front().value))
                    disjunct.literals.push_back(type);
        const auto head = self().compile_predicate(name, static_cast<std::uint32_t>(outer.size()));
        std::vector<std::string> names;
        for (const auto variable : outer)
            names.push_back(scope.names[variable]);
        names.insert(names.end(), inner_names.begin(), inner_names.end());
        std::vector<TermRef> head_terms;
        for (std::uint32_t i = 0; i < outer.size(); ++i)
            head_terms.push_back(TermRef { i, true });
        for (auto& disjunct : disjuncts)
        {
            for_each_term(disjunct,
                          [&](TermRef& term)
                          {
                              if (!term.is_variable)
                                  return;
                              term.value = term.value < outer_count ? static_cast<std::uint32_t>(std::find(outer.begin(), outer.end(), term.value) - outer.begin())
                                                                    : static_cast<std::uint32_t>(outer.size()) + term.value - outer_count;
                          });
            self().add_axiom(AxiomSchema { head.index, head_terms, names, std::move(disjunct) }, at);
        }
        AtomSchema atom { head, {} };
        for (const auto variable : outer)
            atom.terms.push_back(TermRef { variable, true });
        ConditionSchema result;
        result.literals.push_back(LiteralSchema { std::move(atom), literal_positive });
        return result;
    }

    template<typename F>
    static void for_each_term(Expression& expression, const F& f)
    {
        for (auto& term : expression.function_term.terms)
            f(term);
        for (auto& arg : expression.args)
            for_each_term(arg, f);
    }

    template<typename F>
    static void for_each_term(ConditionSchema& condition, const F& f)
    {
        for (auto& literal : condition.literals)
            for (auto& term : literal.atom.terms)
                f(term);
        for (auto& constraint : condition.numeric_constraints)
        {
            for_each_term(constraint.lhs, f);
            for_each_term(constraint.rhs, f);
        }
    }

    /// An atom, an equality of terms or a numeric comparison, possibly negated.
    void read_primitive(const SExpr& node, Scope& scope, bool positive, ConditionSchema& condition)
    {
        static const std::unordered_map<std::string, BooleanOperatorKind> comparisons = {
            { "=", BooleanOperatorKind::EQUAL },       { "<=", BooleanOperatorKind::LESS_EQUAL }, { "<", BooleanOperatorKind::LESS },
            { ">=", BooleanOperatorKind::GREATER_EQUAL }, { ">", BooleanOperatorKind::GREATER },
        };
        if (!node.is_list || node.items.empty() || !node.items[0].is_symbol())
            m_source.fail(node, "expected an atom or a comparison");
        const auto comparison = comparisons.find(node.items[0].symbol);
        if (comparison != comparisons.end())
        {
            if (node.items.size() != 3)
                m_source.fail(node, fmt::format("'{}' takes 2 arguments", node.items[0].symbol));
            const auto& lhs = node.items[1];
            const auto& rhs = node.items[2];
            const bool numeric = lhs.is_list || rhs.is_list || parse_number(lhs) || parse_number(rhs);
            if (!numeric && comparison->second == BooleanOperatorKind::EQUAL)
            {
                auto atom = read_atom(node, scope);
                condition.literals.push_back(LiteralSchema { std::move(atom), positive });
                return;
            }
            NumericConstraint constraint { negate_if(comparison->second, positive), read_expression(lhs, scope), read_expression(rhs, scope) };
            condition.numeric_constraints.push_back(std::move(constraint));
            return;
        }
        condition.literals.push_back(LiteralSchema { read_atom(node, scope), positive });
    }

    static BooleanOperatorKind negate_if(BooleanOperatorKind op, bool positive) { return positive ? op : negated(op); }

    Source m_source;
    zub::StackRoom m_stack_room;
};
}
