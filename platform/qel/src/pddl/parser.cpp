/*
 * Turns PDDL text into Domain and Problem objects. read_sexpr() builds a tree of SExpr nodes, and
 * DomainReader or ProblemReader then walks its sections in an order set by their dependencies.
 * Both share, through the SchemaReader base, the code for terms, atoms, expressions and
 * conditions. Conditions are brought into disjunctive normal form, and what a schema cannot hold
 * directly, such as a universal quantifier, becomes a derived predicate with axioms. While a
 * domain is read its atoms hold provisional indices, which classify() replaces at the end, so a
 * problem is read only against a finished domain.
 */
#include "pddl/parser.hpp"

#include "core/formalism_export.hpp"
#include "core/strata.hpp"
#include "pddl/sexpr.hpp"

#include <algorithm>
#include <charconv>
#include <fmt/format.h>
#include <fstream>
#include <sstream>
#include <unordered_set>

namespace qel::pddl
{
using namespace core;
using formalism::ArithmeticOperatorKind;
using formalism::BooleanOperatorKind;
using formalism::NumericEffectOperatorKind;

namespace
{
// read_requirements() admits or refuses names by this set, and the readers do not consult it
// again: a construct is read the same way whether or not its requirement was listed. A name added
// here therefore needs reader code that already handles the construct.
const std::unordered_set<std::string> supported_requirements = {
    ":strips",          ":typing",      ":negative-preconditions", ":equality",     ":conditional-effects",
    ":derived-predicates", ":numeric-fluents", ":fluents",          ":action-costs", ":existential-preconditions",
    ":disjunctive-preconditions", ":universal-effects",
};

// Converts a whole symbol, or gives nothing for a list, an empty symbol or text that is not
// entirely a number. Callers use the empty result to tell numbers from names: read_primitive()
// decides by it whether '=' compares numbers, and read_expression() goes on to look for an
// operator or a function.
std::optional<double> parse_number(const SExpr& node)
{
    if (!node.is_symbol() || node.symbol.empty())
        return std::nullopt;
    double value = 0;
    const auto* first = node.symbol.data();
    const auto* last = first + node.symbol.size();
    const auto [end, error] = std::from_chars(first, last, value);
    // Both tests are needed, because from_chars stops without an error at the first character that
    // does not fit: "3x" yields 3 but leaves `end` before `last`. "3.5" passes, while "-" and a
    // value too large for a double are refused through `error`.
    if (error != std::errc() || end != last)
        return std::nullopt;
    return value;
}

// Gives the complement of a comparison, which lets a negated constraint be stored without a
// polarity flag. Strictness has to change along with direction: (not (< a b)) is (>= a b), since a
// = b also makes the original false. NOT_EQUAL has no spelling in read_primitive() and arises
// there by negating '='.
BooleanOperatorKind negated(BooleanOperatorKind op)
{
    switch (op)
    {
        case BooleanOperatorKind::EQUAL: return BooleanOperatorKind::NOT_EQUAL;
        case BooleanOperatorKind::NOT_EQUAL: return BooleanOperatorKind::EQUAL;
        case BooleanOperatorKind::LESS_EQUAL: return BooleanOperatorKind::GREATER;
        case BooleanOperatorKind::LESS: return BooleanOperatorKind::GREATER_EQUAL;
        case BooleanOperatorKind::GREATER_EQUAL: return BooleanOperatorKind::LESS;
        case BooleanOperatorKind::GREATER: return BooleanOperatorKind::LESS_EQUAL;
    }
    return op;
}

/// A condition in disjunctive normal form: one entry per disjunct.
using Disjuncts = std::vector<ConditionSchema>;

// The conjunction of two disjunctive normal forms is the product of their disjuncts: 2 on the left
// and 3 on the right give 6. A side with no disjuncts is false and makes the result empty, while a
// side holding one empty condition is true and leaves the other side as it was.
Disjuncts conjoin(const Disjuncts& left, const Disjuncts& right)
{
    Disjuncts result;
    for (const auto& a : left)
        for (const auto& b : right)
        {
            // `a` is copied because it is paired again with the next `b`. Literals of the left
            // side stay ahead of those of the right, so callers that pass type literals on the
            // left get them at the front of the result.
            auto both = a;
            both.literals.insert(both.literals.end(), b.literals.begin(), b.literals.end());
            both.numeric_constraints.insert(both.numeric_constraints.end(), b.numeric_constraints.begin(), b.numeric_constraints.end());
            result.push_back(std::move(both));
        }
    return result;
}

// The '?' stays part of the stored name, so lookups in a Scope compare names that include it. The
// emptiness test must come before front(), which is undefined on an empty string.
bool is_variable(const SExpr& node) { return node.is_symbol() && !node.symbol.empty() && node.symbol.front() == '?'; }

// Both pointers lead into the item list given to parse_typed_list(), so an entry can be used only
// while that list is alive and unchanged.
struct TypedName
{
    const SExpr* name;
    const SExpr* type;  ///< null for the implicit "object"
};

/// "a b - t c" -> (a, t), (b, t), (c, object); items may be symbols or lists.
std::vector<TypedName> parse_typed_list(const Source& source, const std::vector<SExpr>& items, std::size_t first)
{
    std::vector<TypedName> result;
    // Index of the first entry in `result` that still waits for a type. For "a b - t c" it is 0
    // until the '-' gives t to entries 0 and 1, then becomes 2, and c keeps its null type because
    // no '-' follows.
    std::size_t untyped_from = 0;
    for (std::size_t i = first; i < items.size(); ++i)
    {
        if (items[i].is_symbol("-"))
        {
            if (i + 1 >= items.size())
                source.fail(items[i], "expected a type after '-'");
            const auto& type = items[i + 1];
            if (type.is_form("either"))
                source.fail(type, "'either' types are not supported");
            if (!type.is_symbol())
                source.fail(type, "expected a type name");
            // No entry has been added since the last type, so the '-' has nothing to apply to.
            // This refuses a list that starts with '-' as well as "a - t - u".
            if (untyped_from == result.size())
                source.fail(items[i], "'-' must follow at least one name");
            for (auto j = untyped_from; j < result.size(); ++j)
                result[j].type = &type;
            untyped_from = result.size();
            // Steps onto the type node; the loop's own increment then steps past it. Without this
            // the type would be read as another name.
            ++i;
            continue;
        }
        result.push_back(TypedName { &items[i], nullptr });
    }
    return result;
}

/// Predicates and functions while a domain is read: the kind of each is known
/// only once every effect has been seen.
struct Declaration
{
    std::string name;
    std::uint32_t arity = 0;
    // Indices into the domain's types, with 0 for "object"; the length equals `arity`. For a
    // derived predicate read_derived() turns them into type literals, so the declared types
    // restrict its rules too.
    std::vector<std::uint32_t> parameter_types;
    // Set by mark_derived() for predicates with rules in the text and by add_compiled_predicate()
    // for those made up during reading. classify() tests it before `changed`.
    bool derived = false;
    bool changed = false;             ///< predicate: in an effect; function: target of any effect
    // Function: set by an effect other than 'increase', and also by an 'increase' of a function
    // that takes arguments. Either one rules the function out as the cost function in classify().
    bool changed_by_non_increase = false;
    bool read = false;                ///< function: read by a condition or an effect value
};

/// The variables in scope while one schema is read.
struct Scope
{
    // Refers to the list owned by the schema being read, so introduce() extends the schema itself,
    // and the scope must not outlive that list.
    std::vector<std::string>& names;  ///< by variable number
    // Works as a stack of names with their variable numbers. A quantifier remembers the size, lets
    // its variables be pushed and resizes back when its body has been read.
    std::vector<std::pair<std::string, std::uint32_t>> visible;
    /// Effect conditions cannot add variables to their schema: there every
    /// quantifier becomes a derived atom.
    bool derive_quantifiers = false;

    // The search runs from the newest entry, so an inner variable hides an outer one of the same
    // name. If an action has ?x as number 0 and a quantifier introduces another ?x as number 1,
    // the name gives 1 inside the quantifier and 0 again after it.
    std::optional<std::uint32_t> find(const std::string& name) const
    {
        for (auto it = visible.rbegin(); it != visible.rend(); ++it)
            if (it->first == name)
                return it->second;
        return std::nullopt;
    }
};

/// Reads terms, atoms, numeric expressions and conditions of schemas. The
/// domain and problem readers derive from it and say how names resolve:
/// `resolve_object`, `resolve_predicate`, `resolve_function`,
/// `on_function_read`, `compile_predicate` (a new derived predicate for a
/// quantified condition) and `add_axiom`.
template<typename Reader>
class SchemaReader
{
protected:
    explicit SchemaReader(std::string source_name) : m_source { std::move(source_name) } {}

    // The cast is valid because both readers pass themselves as `Reader`. The methods reached
    // through it are private there, which is why each reader names this base as a friend.
    Reader& self() { return static_cast<Reader&>(*this); }
    const Reader& self() const { return static_cast<const Reader&>(*this); }

    // A null type is the implicit "object", which is type 0 in a domain. A non-null node is taken
    // to be a symbol, which parse_typed_list() has checked.
    std::uint32_t find_type(const SExpr* type) const
    {
        if (!type)
            return 0;
        const auto it = self().domain().type_by_name.find(type->symbol);
        if (it == self().domain().type_by_name.end())
            m_source.fail(*type, fmt::format("undefined type '{}'", type->symbol));
        return it->second;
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
            // `value` is a variable number when the flag is true and an object index when it is
            // false. Code that renumbers variables must test the flag first, or it would change
            // which object is meant.
            return TermRef { *variable, true };
        }
        return self().resolve_object(node);
    }

    /// The arguments of "(name term ...)" after checking them against the arity.
    std::vector<TermRef> read_arguments(const SExpr& node, const Scope& scope, const char* kind, std::uint32_t arity)
    {
        // Item 0 is the name, so the arguments number one less than the items. The callers must
        // pass a non-empty list, since the unsigned subtraction would wrap at zero.
        if (node.items.size() - 1 != arity)
            m_source.fail(node, fmt::format("{} '{}' takes {} argument(s) but {} were given", kind, node.items[0].symbol, arity, node.items.size() - 1));
        std::vector<TermRef> terms;
        for (std::size_t i = 1; i < node.items.size(); ++i)
            terms.push_back(read_term(node.items[i], scope));
        return terms;
    }

    // An equality of terms is read here as well, since "=" is declared as an ordinary predicate
    // with two parameters. In the domain reader the predicate carries a provisional index until
    // classify() has run; in the problem reader it is final.
    AtomSchema read_atom(const SExpr& node, const Scope& scope)
    {
        if (!node.is_list || node.items.empty() || !node.items[0].is_symbol())
            m_source.fail(node, "expected an atom such as '(on ?x ?y)'");
        const auto [predicate, arity] = self().resolve_predicate(node.items[0]);
        return AtomSchema { predicate, read_arguments(node, scope, "predicate", arity) };
    }

    // Expects a non-empty list, which both callers check beforehand. It does not mark the function
    // as read, because the target of a numeric effect comes through here as well, and being
    // written must not count as being read.
    FunctionTermSchema read_function_term(const SExpr& node, const Scope& scope)
    {
        const auto [function, arity] = self().resolve_function(node.items[0]);
        return FunctionTermSchema { function, read_arguments(node, scope, "function", arity) };
    }

    // Tries a number, then an operator, then a function term, and recurses into the arguments of
    // an operator. Operators are looked up before functions, so the four operator symbols cannot
    // be used as function names in an expression.
    Expression read_expression(const SExpr& node, const Scope& scope)
    {
        Expression expression;
        if (const auto number = parse_number(node))
        {
            // The kind is left at its default here, so that default has to be the one that stands
            // for a plain number.
            expression.number = *number;
            return expression;
        }
        if (!node.is_list || node.items.empty() || !node.items[0].is_symbol())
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
            // A function read in an expression cannot become the cost function of the domain. The
            // problem reader's version does nothing, since the kinds are settled by then.
            self().on_function_read(expression.function_term.function);
            return expression;
        }
        const auto num_args = node.items.size() - 1;
        expression.op = op->second;
        // The argument count selects the form: (- a) is unary, (- a b) binary and (+ a b c) multi.
        // More than two arguments are accepted only for '+' and '*', where the grouping does not
        // alter the meaning; (- a b c) and (+ a) are refused.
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
        // A variable's number is its position in `names`. Closing a quantifier shortens `visible`
        // but not `names`, so two quantifiers of one schema that both use ?x still get different
        // numbers. derived_existential() is the exception: it cuts `names` back after moving its
        // variables into axioms.
        const auto number = static_cast<std::uint32_t>(scope.names.size());
        scope.names.push_back(name.symbol);
        scope.visible.emplace_back(name.symbol, number);
        return number;
    }

    /// Declares typed variables; their type literals go into `condition`.
    std::vector<std::uint32_t> introduce_typed(Scope& scope, const SExpr& list, ConditionSchema& condition)
    {
        if (!list.is_list)
            m_source.fail(list, "expected a parenthesized variable list");
        std::vector<std::uint32_t> numbers;
        for (const auto& entry : parse_typed_list(m_source, list.items, 0))
        {
            if (!is_variable(*entry.name))
                m_source.fail(*entry.name, "expected a variable such as '?x'");
            const auto number = introduce(scope, *entry.name);
            numbers.push_back(number);
            // A type becomes an ordinary literal of the condition: "?x - block" adds (block ?x),
            // and a variable without a type adds nothing.
            add_type_literals(find_type(entry.type), TermRef { number, true }, condition);
        }
        return numbers;
    }

    // Only the literal for the type itself is added, not those of its supertypes. That suffices
    // because add_implicit_atoms() gives an object an atom for its type and for each ancestor of
    // it.
    void add_type_literals(std::uint32_t type, TermRef term, ConditionSchema& condition) const
    {
        // "object" has no predicate of its own, so reading its `predicate` below would dereference
        // an empty optional.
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
        if (!node.is_list)
            m_source.fail(node, "expected a condition in parentheses");
        if (node.items.empty())
            return Disjuncts { ConditionSchema {} };
        if (!node.items[0].is_symbol())
            m_source.fail(node, "expected a condition keyword or a predicate name");
        const auto& keyword = node.items[0].symbol;
        if (keyword == "and" || keyword == "or")
        {
            // Negation turns 'and' into 'or' and the reverse, so a plain 'and' and a negated 'or'
            // both conjoin their parts. (not (or a b)) passes positive = false to both parts and
            // gives the single disjunct holding (not a) and (not b).
            if ((keyword == "and") == positive)
            {
                // One empty condition is the neutral start for conjoin(), and it makes (and) true.
                // Starting from an empty list would leave the result empty whatever the parts
                // were.
                Disjuncts result { ConditionSchema {} };
                for (std::size_t i = 1; i < node.items.size(); ++i)
                    result = conjoin(result, read_condition(node.items[i], scope, positive));
                return result;
            }
            // Here the disjuncts of the parts add up, while in the branch above they multiply:
            // (and (or a b) (or c d)) yields 2 * 2 = 4. With no parts the list stays empty, so
            // (or) is false.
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
            // Negation is never stored around a condition; the flag travels down until it reaches
            // a literal, a comparison or a quantifier. (not (not a)) therefore reads as plain a.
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
            // True for a plain 'exists' and for a negated 'forall', since (not (forall V a)) is
            // (exists V (not a)). The same value later becomes the sign of the derived literal: a
            // plain 'forall' gives false here and so a negated atom, whose body is read negatively
            // as well.
            const bool existential = (keyword == "exists") == positive;
            if (existential && !scope.derive_quantifiers)
            {
                // Only visibility is undone after the body. The variables stay in `scope.names`,
                // because the returned literals refer to them by number, and read_action() and
                // read_goal() notice them by the length of that list.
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
        // Splits the variables in two: numbers below this belong to the surrounding schema, while
        // numbers from it upwards are the quantified ones and existential variables met inside the
        // body. The renumbering further down rests on this boundary.
        const auto outer_count = static_cast<std::uint32_t>(scope.names.size());
        const auto visible = scope.visible.size();
        ConditionSchema types;
        introduce_typed(scope, node.items[1], types);
        auto disjuncts = conjoin(Disjuncts { types }, read_condition(node.items[2], scope, body_positive));
        scope.visible.resize(visible);
        // The inner names move to the axioms and leave the schema, which therefore gains no
        // variables from this quantifier. From here until the renumbering, inner numbers in
        // `disjuncts` lie beyond the end of `scope.names`.
        std::vector<std::string> inner_names(scope.names.begin() + outer_count, scope.names.end());
        scope.names.resize(outer_count);

        // Collects each outer variable that the body reads, once, over all disjuncts, so the
        // derived predicate gets no argument that its truth does not depend on. Variables used
        // only by a nested quantifier count too, since they appear as terms of its derived atom.
        std::vector<std::uint32_t> outer;
        for (auto& disjunct : disjuncts)
            for_each_term(disjunct,
                          [&](TermRef& term)
                          {
                              if (term.is_variable && term.value < outer_count && std::find(outer.begin(), outer.end(), term.value) == outer.end())
                                  outer.push_back(term.value);
                          });
        // Sorting makes the head arguments follow the schema's variable order instead of the order
        // in which the body mentions them. The head, the names and the renumbering all use
        // positions in this vector, so it must not change afterwards.
        std::sort(outer.begin(), outer.end());
        // The body has been read by now, so quantifiers nested in it already have their own
        // predicates and axioms.
        const auto head = self().compile_predicate("quantified-condition", static_cast<std::uint32_t>(outer.size()));
        // The axiom's variable list holds the outer variables first and the inner ones after them,
        // the same layout that the renumbering produces.
        std::vector<std::string> names;
        for (const auto variable : outer)
            names.push_back(scope.names[variable]);
        names.insert(names.end(), inner_names.begin(), inner_names.end());
        std::vector<TermRef> head_terms;
        for (std::uint32_t i = 0; i < outer.size(); ++i)
            head_terms.push_back(TermRef { i, true });
        for (auto& disjunct : disjuncts)
        {
            // Moves a body from the schema's numbering to the axiom's. Suppose the schema has ?a,
            // ?b, ?c as 0, 1, 2, the quantifier adds ?z as 3 and the body reads ?a and ?c. Then
            // `outer` is {0, 2}, the names are ?a ?c ?z, and the numbers map as 0 to 0, 2 to 1,
            // and 3 to 2 + 3 - 3 = 2.
            for_each_term(disjunct,
                          [&](TermRef& term)
                          {
                              if (!term.is_variable)
                                  return;
                              term.value = term.value < outer_count ? static_cast<std::uint32_t>(std::find(outer.begin(), outer.end(), term.value) - outer.begin())
                                                                    : static_cast<std::uint32_t>(outer.size()) + term.value - outer_count;
                          });
            // Axioms that share a head act as a disjunction, so each disjunct gets its own. With
            // no disjuncts no axiom is added, the atom can never hold and its negation does.
            // `head_terms` and `names` are copied because the next disjunct needs them too.
            self().add_axiom(AxiomSchema { head.index, head_terms, names, std::move(disjunct) }, node);
        }
        // The atom belongs to the surrounding schema and so uses the old numbers. In the example
        // above the axiom head has the terms 0 and 1, while this atom has 0 and 2.
        AtomSchema atom { head, {} };
        for (const auto variable : outer)
            atom.terms.push_back(TermRef { variable, true });
        ConditionSchema result;
        result.literals.push_back(LiteralSchema { std::move(atom), literal_positive });
        return result;
    }

    // Needs no test of the expression's kind: read_expression() fills the function term and the
    // arguments only for the kinds that use them, so the loops find nothing in a plain number.
    template<typename F>
    static void for_each_term(Expression& expression, const F& f)
    {
        for (auto& term : expression.function_term.terms)
            f(term);
        for (auto& arg : expression.args)
            for_each_term(arg, f);
    }

    // Hands out references to the terms, which lets derived_existential() use one walk to collect
    // variables and a second one to renumber them.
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
            // '=' may compare objects or numbers, and one side that is a list or a number settles
            // it as numeric: (= ?x ?y) is an equality of terms, (= (fuel ?t) 0) a constraint. The
            // other comparisons are read as numeric in any case, so (< ?x ?y) fails in
            // read_expression().
            const bool numeric = lhs.is_list || rhs.is_list || parse_number(lhs) || parse_number(rhs);
            if (!numeric && comparison->second == BooleanOperatorKind::EQUAL)
            {
                // The atom's predicate is "=", whose initial atoms add_implicit_atoms() creates by
                // pairing each object with itself. A negated equality thus holds for two different
                // objects.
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

    // The polarity is folded into the operator, because a numeric constraint is built from an
    // operator and two sides and has no sign as a literal does.
    static BooleanOperatorKind negate_if(BooleanOperatorKind op, bool positive) { return positive ? op : negated(op); }

    // Carries the source name and reports errors at a node. The readers rely on fail() not
    // returning: many lines dereference an iterator or index a list right after the check that
    // guards it.
    Source m_source;
};

// Reads a single domain in two stages. While the text is read, literals and function terms hold
// indices into `m_declarations` and `m_functions` under a placeholder kind. Once the effects are
// known, classify() rewrites them to a final kind and an index within that kind. An instance is
// good for one read(), since its members keep what they collected.
class DomainReader : public SchemaReader<DomainReader>
{
    friend class SchemaReader<DomainReader>;

public:
    DomainReader(std::string_view text, const std::string& source_name) : SchemaReader(source_name), m_text(text) {}

    std::shared_ptr<const Domain> read()
    {
        // Owns the nodes that the section pointers below and `m_axiom_locations` refer to, so it
        // has to live until check_stratification() is done.
        const auto document = read_sexpr(m_text, m_source);
        if (!document.is_form("define"))
            m_source.fail(document, "expected '(define (domain NAME) ...)'");
        if (document.items.size() < 2 || !document.items[1].is_form("domain") || document.items[1].items.size() != 2
            || !document.items[1].items[1].is_symbol())
            m_source.fail(document, "expected '(domain NAME)' after 'define'");
        m_domain->name = document.items[1].items[1].symbol;
        m_domain->source = m_source.name;

        // The order of these two lines fixes numbers used elsewhere. "object" must be type 0,
        // which stands for "no restriction", and it declares no predicate; "=" therefore becomes
        // declaration 0, the index that read_effect() and classify() use for equality.
        add_type("object", nullptr);
        declare_static("=", { 0, 0 });

        // Sections are collected first and read afterwards, so the text may list them in another
        // order than the one in which they depend on each other.
        const SExpr* types = nullptr;
        const SExpr* constants = nullptr;
        const SExpr* predicates = nullptr;
        const SExpr* functions = nullptr;
        std::vector<const SExpr*> actions;
        std::vector<const SExpr*> deriveds;
        for (std::size_t i = 2; i < document.items.size(); ++i)
        {
            const auto& section = document.items[i];
            if (!section.is_list || section.items.empty() || !section.items[0].is_symbol())
                m_source.fail(section, "expected a domain section such as '(:predicates ...)'");
            const auto& keyword = section.items[0].symbol;
            if (keyword == ":requirements")
                read_requirements(section);
            else if (keyword == ":types")
                types = &section;
            else if (keyword == ":constants")
                constants = &section;
            else if (keyword == ":predicates")
                predicates = &section;
            else if (keyword == ":functions")
                functions = &section;
            else if (keyword == ":action")
                actions.push_back(&section);
            else if (keyword == ":derived")
                deriveds.push_back(&section);
            else
                m_source.fail(section.items[0], fmt::format("unknown domain section '{}'", keyword));
        }
        // Types come first, because constants, predicates and functions name them. Type predicates
        // also enter `m_declaration_by_name` here, which lets read_predicates() detect a clash
        // with a type.
        if (types)
            read_types(*types);
        if (constants)
            read_constants(*constants);
        if (predicates)
            read_predicates(*predicates);
        if (functions)
            read_functions(*functions);
        // Marking is separate from reading the rules, because read_effect() must refuse a change
        // to a derived predicate even when its rule stands after the action in the text.
        for (const auto* derived : deriveds)
            mark_derived(*derived);
        for (const auto* action : actions)
            read_action(*action);
        for (const auto* derived : deriveds)
            read_derived(*derived);
        // The kinds can be settled only after the last action and rule. The stratification check
        // then needs the final indices of derived predicates, and the export takes the domain in
        // its finished form.
        classify();
        check_stratification();
        m_domain->records = export_domain(*m_domain);
        return m_domain;
    }

private:
    // ---------------------------------------------------------------- declarations

    void read_requirements(const SExpr& section)
    {
        for (std::size_t i = 1; i < section.items.size(); ++i)
        {
            const auto& requirement = section.items[i];
            if (!requirement.is_symbol() || !supported_requirements.contains(requirement.symbol))
                m_source.fail(requirement, fmt::format("unknown requirement '{}'", requirement.is_symbol() ? requirement.symbol : "(...)"));
            m_domain->requirements.push_back(requirement.symbol);
        }
    }

    // Returns the existing index when the name is known, which lets read_types() use it for
    // supertypes whether or not they have their own entry. `at` may be null only for "object",
    // because a clash reports its location through it.
    std::uint32_t add_type(const std::string& name, const SExpr* at)
    {
        if (m_domain->type_by_name.contains(name))
            return m_domain->type_by_name.at(name);
        const auto index = static_cast<std::uint32_t>(m_domain->types.size());
        m_domain->types.push_back(TypeInfo { name, {}, std::nullopt });
        m_domain->type_by_name.emplace(name, index);
        if (name != "object")
        {
            if (m_declaration_by_name.contains(name))
                m_source.fail(*at, fmt::format("type '{}' clashes with a predicate of the same name", name));
            // Holds an index into `m_declarations` for now, as the literals made by
            // add_type_literals() do; classify() converts both.
            m_domain->types.back().predicate = declare_static(name, { 0 });
        }
        return index;
    }

    // Appends a declaration that counts as static until a flag says otherwise. The caller must
    // make sure that the name is free: emplace keeps an existing entry, and the new declaration
    // could then not be found by name.
    std::uint32_t declare_static(const std::string& name, std::vector<std::uint32_t> parameter_types)
    {
        const auto index = static_cast<std::uint32_t>(m_declarations.size());
        // Braced initializers are evaluated from left to right, so the size is taken before the
        // vector is moved from.
        m_declarations.push_back(Declaration { name, static_cast<std::uint32_t>(parameter_types.size()), std::move(parameter_types) });
        m_declaration_by_name.emplace(name, index);
        return index;
    }

    void read_types(const SExpr& section)
    {
        // Supertypes are only noted in this pass and resolved in the next one, so "truck - vehicle
        // vehicle" works although vehicle gets its own entry after its first use as a supertype.
        std::vector<std::pair<std::uint32_t, const SExpr*>> parents;
        for (const auto& entry : parse_typed_list(m_source, section.items, 1))
        {
            if (!entry.name->is_symbol())
                m_source.fail(*entry.name, "expected a type name");
            if (entry.name->symbol == "object")
                continue;
            if (m_domain->type_by_name.contains(entry.name->symbol))
                m_source.fail(*entry.name, fmt::format("type '{}' is declared twice", entry.name->symbol));
            parents.emplace_back(add_type(entry.name->symbol, entry.name), entry.type);
        }
        // A supertype named only after '-' is declared implicitly, as many domains rely on it.
        std::vector<std::optional<std::uint32_t>> parent(m_domain->types.size() + parents.size());
        for (const auto& [type, parent_name] : parents)
            if (parent_name)
                parent[type] = add_type(parent_name->symbol, parent_name);
        // The vector was sized for the case that each entry implies a new supertype; now it is cut
        // to the real number of types. Implied types have no parent and so sit directly below
        // "object".
        parent.resize(m_domain->types.size());
        for (std::uint32_t type = 0; type < m_domain->types.size(); ++type)
        {
            // Follows the parents upwards and stores them nearest first, without the type itself
            // and without "object". With "truck - vehicle vehicle - thing" the ancestors of truck
            // are vehicle and thing.
            auto current = parent[type];
            while (current && *current != 0)
            {
                auto& ancestors = m_domain->types[type].ancestors;
                // The first test catches a cycle through the type itself, as in "a - b b - a". The
                // second catches a chain that runs into a cycle further up, as for c in "c - a a -
                // b b - a", where the walk would otherwise never end.
                if (*current == type || std::find(ancestors.begin(), ancestors.end(), *current) != ancestors.end())
                    m_source.fail(section, fmt::format("the type hierarchy is cyclic at '{}'", m_domain->types[type].name));
                ancestors.push_back(*current);
                current = parent[*current];
            }
        }
    }

    void read_constants(const SExpr& section)
    {
        for (const auto& entry : parse_typed_list(m_source, section.items, 1))
        {
            if (!entry.name->is_symbol() || is_variable(*entry.name))
                m_source.fail(*entry.name, "expected a constant name");
            if (m_domain->constant_by_name.contains(entry.name->symbol))
                m_source.fail(*entry.name, fmt::format("constant '{}' is declared twice", entry.name->symbol));
            // The index is taken before the push and so equals the position of the new entry;
            // names and types stay parallel. ProblemReader copies both lists as its first objects,
            // which keeps these indices valid in a problem.
            m_domain->constant_by_name.emplace(entry.name->symbol, static_cast<std::uint32_t>(m_domain->constants.size()));
            m_domain->constants.push_back(entry.name->symbol);
            m_domain->constant_types.push_back(find_type(entry.type));
        }
    }

    // Reads from item 1, because item 0 is the name of the predicate or function. The parameter
    // names are checked for their '?' and then dropped, as only their count and types matter
    // later.
    std::vector<std::uint32_t> read_parameter_types(const SExpr& signature)
    {
        std::vector<std::uint32_t> result;
        for (const auto& entry : parse_typed_list(m_source, signature.items, 1))
        {
            if (!is_variable(*entry.name))
                m_source.fail(*entry.name, "expected a parameter such as '?x'");
            result.push_back(find_type(entry.type));
        }
        return result;
    }

    void read_predicates(const SExpr& section)
    {
        for (std::size_t i = 1; i < section.items.size(); ++i)
        {
            const auto& signature = section.items[i];
            if (!signature.is_list || signature.items.empty() || !signature.items[0].is_symbol() || is_variable(signature.items[0]))
                m_source.fail(signature, "expected a predicate declaration such as '(on ?x ?y)'");
            const auto& name = signature.items[0].symbol;
            // The map also holds "=" and the type predicates, so this one lookup covers repeated
            // declarations and clashes with types. Functions are kept in a map of their own and
            // may share a predicate's name.
            if (m_declaration_by_name.contains(name))
                m_source.fail(signature.items[0], fmt::format("predicate '{}' is declared twice or clashes with a type", name));
            declare_static(name, read_parameter_types(signature));
        }
    }

    void read_functions(const SExpr& section)
    {
        for (std::size_t i = 1; i < section.items.size(); ++i)
        {
            const auto& signature = section.items[i];
            // Accepts the optional type in "(fuel ?t) - number". The increment here and the one of
            // the loop together skip both the '-' and the word after it.
            if (signature.is_symbol("-"))
            {
                if (i + 1 >= section.items.size() || !section.items[i + 1].is_symbol("number"))
                    m_source.fail(signature, "functions must be of type 'number'");
                ++i;
                continue;
            }
            if (!signature.is_list || signature.items.empty() || !signature.items[0].is_symbol())
                m_source.fail(signature, "expected a function declaration such as '(fuel ?t)'");
            const auto& name = signature.items[0].symbol;
            if (m_function_by_name.contains(name))
                m_source.fail(signature.items[0], fmt::format("function '{}' is declared twice", name));
            m_function_by_name.emplace(name, static_cast<std::uint32_t>(m_functions.size()));
            auto types = read_parameter_types(signature);
            m_functions.push_back(Declaration { name, static_cast<std::uint32_t>(types.size()), std::move(types) });
        }
    }

    // Sets only the flag and leaves the condition for later. The shape checks made here are what
    // allow read_derived() to index the section and look up its head without repeating them.
    void mark_derived(const SExpr& section)
    {
        if (section.items.size() != 3 || !section.items[1].is_list || section.items[1].items.empty())
            m_source.fail(section, "expected '(:derived (NAME ?x ...) CONDITION)'");
        const auto& head = section.items[1].items[0];
        const auto it = m_declaration_by_name.find(head.symbol);
        if (it == m_declaration_by_name.end())
            m_source.fail(head, fmt::format("undefined predicate '{}'", head.symbol));
        // Atoms of types and of "=" are supplied by add_implicit_atoms(), which creates them as
        // static predicates, so they must not become derived.
        if (m_domain->type_by_name.contains(head.symbol) || head.symbol == "=")
            m_source.fail(head, fmt::format("'{}' cannot be a derived predicate", head.symbol));
        m_declarations[it->second].derived = true;
    }

    // ---------------------------------------------------------------- name resolution

    const Domain& domain() const { return *m_domain; }

    // The result is an index into the domain's constants, which is also the object index in a
    // problem, because the constants come first there.
    TermRef resolve_object(const SExpr& node) const
    {
        const auto it = m_domain->constant_by_name.find(node.symbol);
        if (it == m_domain->constant_by_name.end())
            m_source.fail(node, fmt::format("undefined constant '{}'", node.symbol));
        return TermRef { it->second, false };
    }

    /// Atoms refer to declarations until classify() gives them their kind.
    std::pair<PredicateRef, std::uint32_t> resolve_predicate(const SExpr& name) const
    {
        const auto it = m_declaration_by_name.find(name.symbol);
        if (it == m_declaration_by_name.end())
            m_source.fail(name, fmt::format("undefined predicate '{}'", name.symbol));
        return { PredicateRef { PredicateKind::STATIC, it->second }, m_declarations[it->second].arity };
    }

    std::pair<FunctionRef, std::uint32_t> resolve_function(const SExpr& name) const
    {
        const auto it = m_function_by_name.find(name.symbol);
        if (it == m_function_by_name.end())
            m_source.fail(name, fmt::format("undefined function '{}'", name.symbol));
        return { FunctionRef { FunctionKind::STATIC, it->second }, m_functions[it->second].arity };
    }

    void on_function_read(FunctionRef function) { m_functions[function.index].read = true; }

    PredicateRef compile_predicate(const std::string& name, std::uint32_t arity) { return PredicateRef { PredicateKind::STATIC, add_compiled_predicate(name, arity) }; }

    // The two vectors must grow together, since check_stratification() finds the location of an
    // axiom by its position. `at` has to be a node of the document tree and not a temporary copy,
    // as its address is kept.
    void add_axiom(AxiomSchema axiom, const SExpr& at)
    {
        m_axioms.push_back(std::move(axiom));
        m_axiom_locations.push_back(&at);
    }

    // ---------------------------------------------------------------- actions

    void read_action(const SExpr& section)
    {
        if (section.items.size() < 2 || !section.items[1].is_symbol())
            m_source.fail(section, "expected '(:action NAME ...)'");
        ActionSchema action;
        action.name = section.items[1].symbol;
        for (const auto& other : m_domain->actions)
            if (other.name == action.name)
                m_source.fail(section.items[1], fmt::format("action '{}' is declared twice", action.name));
        const SExpr* parameters = nullptr;
        const SExpr* precondition = nullptr;
        const SExpr* effect = nullptr;
        // Items come in pairs of keyword and value. They are only noted here and read in a fixed
        // order below, so the effect may precede the parameters in the text.
        for (std::size_t i = 2; i < section.items.size(); i += 2)
        {
            const auto& key = section.items[i];
            if (i + 1 >= section.items.size())
                m_source.fail(key, "expected a value after this keyword");
            if (key.is_symbol(":parameters"))
                parameters = &section.items[i + 1];
            else if (key.is_symbol(":precondition"))
                precondition = &section.items[i + 1];
            else if (key.is_symbol(":effect"))
                effect = &section.items[i + 1];
            else
                m_source.fail(key, fmt::format("unknown action keyword '{}'", key.is_symbol() ? key.symbol : "(...)"));
        }
        // The scope writes into `action.variable_names`. Parameters come first, then existential
        // variables of the precondition, and later the variables of 'forall' effects.
        Scope scope { action.variable_names, {} };
        ConditionSchema parameter_types;
        if (parameters)
            introduce_typed(scope, *parameters, parameter_types);
        // Taken before the precondition is read, as reading it may append existential variables
        // that are not parameters.
        action.arity = static_cast<std::uint32_t>(action.variable_names.size());

        auto disjuncts = precondition ? read_condition(*precondition, scope) : Disjuncts { ConditionSchema {} };
        // The precondition fits into the action only if it is one conjunction and added no
        // variables. A 'forall' qualifies too, because it has already become a single derived
        // literal. A missing precondition counts as true and takes this branch, so `precondition`
        // is not null in the other one.
        if (disjuncts.size() == 1 && action.variable_names.size() == action.arity)
        {
            action.precondition = conjoin(Disjuncts { parameter_types }, disjuncts).front();
        }
        else
        {
            // Quantified or disjunctive preconditions hold when a derived atom over
            // the parameters does; its axioms carry the quantified variables.
            action.precondition = parameter_types;
            // For a parameter ?x of type block, (or (p ?x) (q ?x)) gives two axioms, with the
            // bodies (block ?x) (p ?x) and (block ?x) (q ?x), and the action then requires (block
            // ?x) and the derived atom. An empty (or) gives no axiom, so the action is never
            // applicable.
            const auto head = add_compiled_predicate("precondition-of-" + action.name, action.arity);
            for (auto& disjunct : conjoin(Disjuncts { parameter_types }, disjuncts))
            {
                AxiomSchema axiom;
                axiom.head = head;
                for (std::uint32_t v = 0; v < action.arity; ++v)
                    axiom.head_terms.push_back(TermRef { v, true });
                // Includes the existential variables that the body may use, so the copy has to be
                // made before the list is cut back below.
                axiom.variable_names = action.variable_names;
                axiom.body = std::move(disjunct);
                m_axioms.push_back(std::move(axiom));
                m_axiom_locations.push_back(precondition);
            }
            AtomSchema atom { PredicateRef { PredicateKind::STATIC, head }, {} };
            for (std::uint32_t v = 0; v < action.arity; ++v)
                atom.terms.push_back(TermRef { v, true });
            action.precondition.literals.push_back(LiteralSchema { std::move(atom), true });
            // Only the axioms still refer to the existential variables. With them gone, variables
            // introduced by effects are numbered directly after the parameters.
            action.variable_names.resize(action.arity);
        }
        scope.visible.resize(action.arity);

        ConditionalEffectSchema unconditional;
        std::vector<ConditionalEffectSchema> conditional;
        if (effect)
            read_effect(*effect, scope, unconditional, conditional);
        // The first entry is the unconditional effect and is present even when it is empty; the
        // conditional ones follow in the order read_effect() produced them.
        action.effects.push_back(std::move(unconditional));
        for (auto& nested : conditional)
            action.effects.push_back(std::move(nested));
        m_domain->actions.push_back(std::move(action));
    }

    // Appends "'" until the name is free: a second quantified condition becomes
    // "quantified-condition'" and a third gets two marks. The flag is set at once, so classify()
    // treats the predicate as derived. The parameters have type 0, which adds no type literals.
    std::uint32_t add_compiled_predicate(std::string name, std::uint32_t arity)
    {
        while (m_declaration_by_name.contains(name))
            name += "'";
        const auto index = declare_static(name, std::vector<std::uint32_t>(arity, 0));
        m_declarations[index].derived = true;
        return index;
    }

    /// Adds the effects of `node` to `current`; `forall` and `when` open new
    /// conditional effects, which go to `others` (never holding `current`).
    void read_effect(const SExpr& node, Scope& scope, ConditionalEffectSchema& current, std::vector<ConditionalEffectSchema>& others)
    {
        if (!node.is_list || node.items.empty() || !node.items[0].is_symbol())
            m_source.fail(node, "expected an effect in parentheses");
        const auto& keyword = node.items[0].symbol;
        if (keyword == "and")
        {
            // The parts of a conjunction share `current`, so their plain effects are merged into a
            // single effect entry.
            for (std::size_t i = 1; i < node.items.size(); ++i)
                read_effect(node.items[i], scope, current, others);
            return;
        }
        if (keyword == "forall" || keyword == "when")
        {
            if (node.items.size() != 3)
                m_source.fail(node, fmt::format("expected '({} ... EFFECT)'", keyword));
            ConditionalEffectSchema nested;
            // A nested effect starts with copies of the enclosing variables and condition and then
            // adds its own, so each entry is complete by itself and the nesting can be flattened.
            nested.variables = current.variables;
            nested.condition = current.condition;
            const auto visible = scope.visible.size();
            if (keyword == "forall")
            {
                // The new variables are appended to the action's own list, and their numbers are
                // recorded in the effect. Their type literals go straight into its condition.
                for (auto variable : introduce_typed(scope, node.items[1], nested.condition))
                    nested.variables.push_back(variable);
            }
            else
            {
                // An existential quantifier in a 'when' condition would otherwise add a variable
                // to the action that no effect entry lists. With the flag set, it turns into a
                // derived atom instead.
                scope.derive_quantifiers = true;
                auto disjuncts = read_condition(node.items[1], scope);
                scope.derive_quantifiers = false;
                if (disjuncts.size() != 1)
                    m_source.fail(node.items[1], "disjunctive effect conditions are not supported");
                // Both sides hold exactly one disjunct, so the product has one as well and front()
                // is valid. The enclosing condition stays in front.
                nested.condition = conjoin(Disjuncts { nested.condition }, disjuncts).front();
            }
            // Collecting deeper effects separately lets `nested` be placed ahead of them. (forall
            // (?x) (when c e)) adds two entries: one for the 'forall' with no effects of its own,
            // then one for the 'when' with ?x, the type literals, c and e.
            std::vector<ConditionalEffectSchema> inner;
            read_effect(node.items[2], scope, nested, inner);
            others.push_back(std::move(nested));
            for (auto& effect : inner)
                others.push_back(std::move(effect));
            scope.visible.resize(visible);
            return;
        }
        static const std::unordered_map<std::string, NumericEffectOperatorKind> numeric = {
            { "assign", NumericEffectOperatorKind::ASSIGN },     { "increase", NumericEffectOperatorKind::INCREASE },
            { "decrease", NumericEffectOperatorKind::DECREASE }, { "scale-up", NumericEffectOperatorKind::SCALE_UP },
            { "scale-down", NumericEffectOperatorKind::SCALE_DOWN },
        };
        if (const auto op = numeric.find(keyword); op != numeric.end())
        {
            if (node.items.size() != 3 || !node.items[1].is_list || node.items[1].items.empty())
                m_source.fail(node, fmt::format("expected '({} (FUNCTION ...) EXPRESSION)'", keyword));
            // The target is read without being marked as read, while functions in the value are
            // marked. (increase (total-cost) (dist ?a ?b)) thus marks dist as read and leaves
            // total-cost free to become the cost function.
            NumericEffectSchema effect { op->second, read_function_term(node.items[1], scope), read_expression(node.items[2], scope) };
            auto& declaration = m_functions[effect.target.function.index];
            declaration.changed = true;
            if (op->second != NumericEffectOperatorKind::INCREASE || declaration.arity != 0)
                declaration.changed_by_non_increase = true;
            current.numeric_effects.push_back(std::move(effect));
            return;
        }
        bool positive = true;
        const SExpr* atom_node = &node;
        if (keyword == "not")
        {
            if (node.items.size() != 2)
                m_source.fail(node, "expected '(not ATOM)'");
            positive = false;
            atom_node = &node.items[1];
        }
        auto atom = read_atom(*atom_node, scope);
        auto& declaration = m_declarations[atom.predicate.index];
        if (declaration.derived)
            m_source.fail(*atom_node, fmt::format("derived predicate '{}' cannot be changed by an effect", declaration.name));
        // Declaration 0 is "=". Changing it or a type predicate would turn it into a fluent,
        // whereas the rest of the reader treats both as static.
        if (atom.predicate.index == 0 || m_domain->type_by_name.contains(declaration.name))
            m_source.fail(*atom_node, fmt::format("'{}' cannot be changed by an effect", declaration.name));
        declaration.changed = true;
        current.literals.push_back(LiteralSchema { std::move(atom), positive });
    }

    // ---------------------------------------------------------------- derived predicates

    void read_derived(const SExpr& section)
    {
        const auto& head = section.items[1];
        const auto index = m_declaration_by_name.at(head.items[0].symbol);
        std::vector<std::string> names;
        Scope scope { names, {} };
        ConditionSchema types;
        // introduce_typed() expects a bare variable list, so the predicate name is removed from a
        // copy of the head. The copy stays alive for the whole call; the locations kept for later
        // errors come from `section` instead.
        SExpr parameters = head;
        parameters.items.erase(parameters.items.begin());
        introduce_typed(scope, parameters, types);
        if (names.size() != m_declarations[index].arity)
            m_source.fail(head, fmt::format("predicate '{}' takes {} argument(s) but {} were given", head.items[0].symbol, m_declarations[index].arity, names.size()));
        // The declared parameter types restrict the head as well.
        for (std::uint32_t v = 0; v < names.size(); ++v)
            add_type_literals(m_declarations[index].parameter_types[v], TermRef { v, true }, types);
        // Reading the condition may append existential variables to `names` through the scope, so
        // the number of head variables is fixed first.
        const auto arity = static_cast<std::uint32_t>(names.size());
        for (auto& disjunct : conjoin(Disjuncts { types }, read_condition(section.items[2], scope)))
        {
            AxiomSchema axiom;
            axiom.head = index;
            for (std::uint32_t v = 0; v < arity; ++v)
                axiom.head_terms.push_back(TermRef { v, true });
            // By now `names` holds the head variables followed by the existential ones of the
            // condition. The disjuncts share this list, so an axiom may list variables that its
            // own body does not use.
            axiom.variable_names = names;
            axiom.body = std::move(disjunct);
            m_axioms.push_back(std::move(axiom));
            m_axiom_locations.push_back(&section);
        }
    }

    // ---------------------------------------------------------------- kinds

    void classify()
    {
        // Maps a declaration index to its final reference, numbered separately within each kind.
        // With the declarations "=", block, on and above, where an effect changes on and above is
        // derived, the result is STATIC 0, STATIC 1, FLUENT 0 and DERIVED 0.
        std::vector<PredicateRef> predicate_of(m_declarations.size());
        for (std::uint32_t i = 0; i < m_declarations.size(); ++i)
        {
            const auto& declaration = m_declarations[i];
            const auto kind = declaration.derived ? PredicateKind::DERIVED : declaration.changed ? PredicateKind::FLUENT : PredicateKind::STATIC;
            auto& list = m_domain->predicates[static_cast<int>(kind)];
            predicate_of[i] = PredicateRef { kind, static_cast<std::uint32_t>(list.size()) };
            list.push_back(PredicateInfo { declaration.name, declaration.arity });
            m_domain->predicate_by_name.emplace(declaration.name, predicate_of[i]);
        }
        m_domain->equality_predicate = predicate_of[0].index;
        // Type predicates can be neither changed nor derived, so each one lands among the static
        // predicates, and its index alone identifies it from now on.
        for (auto& type : m_domain->types)
            if (type.predicate)
                type.predicate = predicate_of[*type.predicate].index;

        // The cost function is the one only ever increased and never read.
        std::optional<std::uint32_t> auxiliary;
        for (std::uint32_t i = 0; i < m_functions.size(); ++i)
        {
            const auto& f = m_functions[i];
            // The first suitable function is taken, and a suitable "total-cost" replaces an
            // earlier choice. If both "waste" and "total-cost" are only increased and never read,
            // "total-cost" wins; "waste" then becomes an ordinary fluent.
            if (f.arity == 0 && f.changed && !f.changed_by_non_increase && !f.read && (!auxiliary || f.name == "total-cost"))
                auxiliary = i;
        }
        std::vector<FunctionRef> function_of(m_functions.size());
        for (std::uint32_t i = 0; i < m_functions.size(); ++i)
        {
            const auto& declaration = m_functions[i];
            // Comparing an empty optional with `i` gives false, so a domain without a cost
            // function needs no separate case.
            const auto kind = (auxiliary == i) ? FunctionKind::AUXILIARY : declaration.changed ? FunctionKind::FLUENT : FunctionKind::STATIC;
            auto& list = m_domain->functions[static_cast<int>(kind)];
            function_of[i] = FunctionRef { kind, static_cast<std::uint32_t>(list.size()) };
            list.push_back(FunctionInfo { declaration.name, declaration.arity });
            m_domain->function_by_name.emplace(declaration.name, function_of[i]);
        }

        // Must run exactly once on each condition. A second pass would take the final index for a
        // declaration index and pick a different predicate.
        const auto remap_condition = [&](ConditionSchema& condition)
        {
            for (auto& literal : condition.literals)
                literal.atom.predicate = predicate_of[literal.atom.predicate.index];
            for (auto& constraint : condition.numeric_constraints)
            {
                remap_expression(constraint.lhs, function_of);
                remap_expression(constraint.rhs, function_of);
            }
        };
        for (auto& action : m_domain->actions)
        {
            remap_condition(action.precondition);
            for (auto& effect : action.effects)
            {
                remap_condition(effect.condition);
                for (auto& literal : effect.literals)
                    literal.atom.predicate = predicate_of[literal.atom.predicate.index];
                std::vector<NumericEffectSchema> fluent_effects;
                for (auto& numeric_effect : effect.numeric_effects)
                {
                    numeric_effect.target.function = function_of[numeric_effect.target.function.index];
                    remap_expression(numeric_effect.value, function_of);
                    // An increase of the cost function is kept apart in `auxiliary_effect`; the
                    // other numeric effects keep their order in the list that replaces the old
                    // one. The target must be remapped before this test, as its kind is a
                    // placeholder until then.
                    if (numeric_effect.target.function.kind == FunctionKind::AUXILIARY)
                        effect.auxiliary_effect = std::move(numeric_effect);
                    else
                        fluent_effects.push_back(std::move(numeric_effect));
                }
                effect.numeric_effects = std::move(fluent_effects);
            }
        }
        for (auto& axiom : m_axioms)
        {
            // An axiom stores only the index of its head. That is enough because predicates with
            // axioms are marked as derived, so the number refers to the list of derived
            // predicates.
            axiom.head = predicate_of[axiom.head].index;
            remap_condition(axiom.body);
        }
        // Copied in the same order, so position i here still matches `m_axiom_locations[i]`.
        m_domain->axioms = m_axioms;
    }

    // The function term is rewritten only for the kind that uses it; in other kinds its index
    // refers to nothing. The arguments are visited in each case and are empty where an expression
    // has none.
    static void remap_expression(Expression& expression, const std::vector<FunctionRef>& function_of)
    {
        if (expression.kind == Expression::Kind::FUNCTION_TERM)
            expression.function_term.function = function_of[expression.function_term.function.index];
        for (auto& arg : expression.args)
            remap_expression(arg, function_of);
    }

    // Refuses axioms in which a derived predicate depends on its own negation, for instance a rule
    // for (p) with the condition (not (p)). Has to follow classify(), because heads are compared
    // with positions in the list of derived predicates.
    void check_stratification()
    {
        std::vector<const AxiomSchema*> axioms;
        for (const auto& axiom : m_domain->axioms)
            axioms.push_back(&axiom);
        // The number 2 selects the derived predicates, so it must agree with the value of
        // PredicateKind::DERIVED that classify() uses as an index.
        const auto result = stratify(static_cast<std::uint32_t>(m_domain->predicates[2].size()), axioms);
        if (result.cycle_predicate)
        {
            const auto& name = m_domain->predicates[2][*result.cycle_predicate].name;
            // A predicate may have several axioms; the error is placed at the first one in reading
            // order.
            for (std::size_t i = 0; i < m_domain->axioms.size(); ++i)
                if (m_domain->axioms[i].head == *result.cycle_predicate)
                    m_source.fail(*m_axiom_locations[i], fmt::format("derived predicate '{}' depends negatively on itself: the axioms cannot be stratified", name));
        }
    }

    // Only a view, so the caller's text has to stay alive until read() has returned.
    std::string_view m_text;
    std::shared_ptr<Domain> m_domain = std::make_shared<Domain>();
    std::vector<Declaration> m_declarations;
    std::unordered_map<std::string, std::uint32_t> m_declaration_by_name;
    std::vector<Declaration> m_functions;
    std::unordered_map<std::string, std::uint32_t> m_function_by_name;
    std::vector<AxiomSchema> m_axioms;
    // Runs parallel to `m_axioms` and points into the tree held by read(), so it has no meaning
    // once that call ends.
    std::vector<const SExpr*> m_axiom_locations;
};
}

namespace
{
// Reads one problem against a finished domain. Names resolve to final kinds and indices at once,
// so there is no second stage as in DomainReader. The domain is shared and constant; whatever the
// problem adds, including derived predicates compiled from its goal, is stored in the problem
// itself.
class ProblemReader : public SchemaReader<ProblemReader>
{
    friend class SchemaReader<ProblemReader>;

public:
    ProblemReader(std::shared_ptr<const Domain> domain, std::string_view text, const std::string& source_name) :
        SchemaReader(source_name), m_text(text), m_domain(std::move(domain))
    {
    }

    std::shared_ptr<const Problem> read()
    {
        const auto document = read_sexpr(m_text, m_source);
        if (!document.is_form("define"))
            m_source.fail(document, "expected '(define (problem NAME) ...)'");
        if (document.items.size() < 2 || !document.items[1].is_form("problem") || document.items[1].items.size() != 2
            || !document.items[1].items[1].is_symbol())
            m_source.fail(document, "expected '(problem NAME)' after 'define'");
        m_problem->name = document.items[1].items[1].symbol;
        m_problem->source = m_source.name;
        m_problem->domain = m_domain;
        // The constants become the first objects in unchanged order, because terms of the domain's
        // schemas refer to them by index. Objects of the problem are appended after them.
        m_problem->objects = m_domain->constants;
        m_problem->object_types = m_domain->constant_types;
        for (std::uint32_t i = 0; i < m_problem->objects.size(); ++i)
            m_object_by_name.emplace(m_problem->objects[i], i);

        const SExpr* objects = nullptr;
        const SExpr* init = nullptr;
        const SExpr* goal = nullptr;
        const SExpr* metric = nullptr;
        for (std::size_t i = 2; i < document.items.size(); ++i)
        {
            const auto& section = document.items[i];
            if (!section.is_list || section.items.empty() || !section.items[0].is_symbol())
                m_source.fail(section, "expected a problem section such as '(:init ...)'");
            const auto& keyword = section.items[0].symbol;
            if (keyword == ":domain")
            {
                if (section.items.size() != 2 || !section.items[1].is_symbol(m_domain->name))
                    m_source.fail(section, fmt::format("the problem is not for domain '{}'", m_domain->name));
            }
            else if (keyword == ":requirements")
                continue;
            else if (keyword == ":objects")
                objects = &section;
            else if (keyword == ":init")
                init = &section;
            else if (keyword == ":goal")
                goal = &section;
            else if (keyword == ":metric")
                metric = &section;
            else
                m_source.fail(section.items[0], fmt::format("unknown problem section '{}'", keyword));
        }
        if (!goal)
            m_source.fail(document, "the problem has no ':goal'");
        // Objects must be known before the steps that follow: implicit atoms are made for each of
        // them, and the initial state, the goal and the metric look them up by name.
        if (objects)
            read_objects(*objects);
        add_implicit_atoms();
        if (init)
            read_init(*init);
        read_goal(*goal);
        if (metric)
            read_metric(*metric);
        return m_problem;
    }

private:
    void read_objects(const SExpr& section)
    {
        for (const auto& entry : parse_typed_list(m_source, section.items, 1))
        {
            if (!entry.name->is_symbol() || is_variable(*entry.name))
                m_source.fail(*entry.name, "expected an object name");
            // The constants were entered into the map beforehand, so an object that repeats a
            // constant's name is refused here as well.
            if (m_object_by_name.contains(entry.name->symbol))
                m_source.fail(*entry.name, fmt::format("object '{}' is declared twice or is a constant", entry.name->symbol));
            std::uint32_t type = 0;
            if (entry.type)
            {
                const auto it = m_domain->type_by_name.find(entry.type->symbol);
                if (it == m_domain->type_by_name.end())
                    m_source.fail(*entry.type, fmt::format("undefined type '{}'", entry.type->symbol));
                type = it->second;
            }
            // The index equals the current length of the list, so the map entry has to be made
            // before the push.
            m_object_by_name.emplace(entry.name->symbol, static_cast<std::uint32_t>(m_problem->objects.size()));
            m_problem->objects.push_back(entry.name->symbol);
            m_problem->object_types.push_back(type);
        }
    }

    /// Every object belongs to its type and the supertypes, and equals itself.
    void add_implicit_atoms()
    {
        for (std::uint32_t object = 0; object < m_problem->objects.size(); ++object)
        {
            const auto type = m_problem->object_types[object];
            // An object of type 0 gets no type atom, as "object" has no predicate; it still
            // receives its equality atom in the loop below.
            if (type == 0)
                continue;
            // The list is a copy, since the domain must not change, and the type itself is put in
            // front of its ancestors. For an object t1 of type truck below vehicle this yields
            // (truck t1) and (vehicle t1).
            auto types = m_domain->types[type].ancestors;
            types.insert(types.begin(), type);
            for (const auto t : types)
                m_problem->initial_atoms.push_back(InitialAtom { PredicateRef { PredicateKind::STATIC, *m_domain->types[t].predicate }, { object } });
        }
        for (std::uint32_t object = 0; object < m_problem->objects.size(); ++object)
            m_problem->initial_atoms.push_back(InitialAtom { PredicateRef { PredicateKind::STATIC, m_domain->equality_predicate }, { object, object } });
    }

    std::uint32_t find_object(const SExpr& node) const
    {
        if (!node.is_symbol() || is_variable(node))
            m_source.fail(node, "expected an object name");
        const auto it = m_object_by_name.find(node.symbol);
        if (it == m_object_by_name.end())
            m_source.fail(node, fmt::format("undefined object '{}'", node.symbol));
        return it->second;
    }

    void read_init(const SExpr& section)
    {
        for (std::size_t i = 1; i < section.items.size(); ++i)
        {
            const auto& entry = section.items[i];
            if (!entry.is_list || entry.items.empty() || !entry.items[0].is_symbol())
                m_source.fail(entry, "expected an initial atom or '(= (FUNCTION ...) NUMBER)'");
            // An '=' followed by a list sets a function value, as in (= (fuel t1) 10). The test
            // comes before the predicate lookup because "=" is also the name of a predicate.
            if (entry.items[0].is_symbol("=") && entry.items.size() == 3 && entry.items[1].is_list)
            {
                const auto& term = entry.items[1];
                if (term.items.empty() || !term.items[0].is_symbol())
                    m_source.fail(term, "expected a function term");
                const auto function = m_domain->function_by_name.find(term.items[0].symbol);
                if (function == m_domain->function_by_name.end())
                    m_source.fail(term.items[0], fmt::format("undefined function '{}'", term.items[0].symbol));
                const auto arity = m_domain->functions[static_cast<int>(function->second.kind)][function->second.index].arity;
                if (term.items.size() - 1 != arity)
                    m_source.fail(term, fmt::format("function '{}' takes {} argument(s) but {} were given", term.items[0].symbol, arity, term.items.size() - 1));
                InitialValue value;
                value.function = function->second;
                for (std::size_t j = 1; j < term.items.size(); ++j)
                    value.objects.push_back(find_object(term.items[j]));
                const auto number = parse_number(entry.items[2]);
                if (!number)
                    m_source.fail(entry.items[2], "expected a number");
                value.value = *number;
                m_problem->initial_values.push_back(std::move(value));
                continue;
            }
            const auto predicate = m_domain->predicate_by_name.find(entry.items[0].symbol);
            if (predicate == m_domain->predicate_by_name.end())
                m_source.fail(entry.items[0], fmt::format("undefined predicate '{}'", entry.items[0].symbol));
            // The truth of a derived predicate comes from its axioms, so it may not be stated in
            // the initial state.
            if (predicate->second.kind == PredicateKind::DERIVED)
                m_source.fail(entry, fmt::format("derived predicate '{}' cannot be initialized", entry.items[0].symbol));
            const auto arity = m_domain->predicates[static_cast<int>(predicate->second.kind)][predicate->second.index].arity;
            if (entry.items.size() - 1 != arity)
                m_source.fail(entry, fmt::format("predicate '{}' takes {} argument(s) but {} were given", entry.items[0].symbol, arity, entry.items.size() - 1));
            InitialAtom atom { predicate->second, {} };
            for (std::size_t j = 1; j < entry.items.size(); ++j)
                atom.objects.push_back(find_object(entry.items[j]));
            m_problem->initial_atoms.push_back(std::move(atom));
        }
    }

    /// A goal with quantifiers or disjunctions holds when a derived atom of the
    /// task does; its axioms carry the quantified variables.
    void read_goal(const SExpr& section)
    {
        if (section.items.size() != 2)
            m_source.fail(section, "expected '(:goal CONDITION)'");
        std::vector<std::string> variables;
        Scope scope { variables, {} };
        // Existential variables of the goal end up in `variables`, as the scope refers to it. The
        // goal itself has no parameters, so a non-empty list means that the condition cannot be
        // stored directly.
        auto disjuncts = read_condition(section.items[1], scope);
        if (disjuncts.size() == 1 && variables.empty())
        {
            m_problem->goal = std::move(disjuncts.front());
            return;
        }
        // A single atom without arguments stands for the whole goal. (or (p a) (q b)) gives two
        // axioms for it, while an empty (or) gives none and leaves a goal that cannot hold.
        const auto head = compile_predicate("goal", 0);
        for (auto& disjunct : disjuncts)
            add_axiom(AxiomSchema { head.index, {}, variables, std::move(disjunct) }, section);
        m_problem->goal.literals.push_back(LiteralSchema { AtomSchema { head, {} }, true });
    }

    void read_metric(const SExpr& section)
    {
        if (section.items.size() != 3 || !(section.items[1].is_symbol("minimize") || section.items[1].is_symbol("maximize")))
            m_source.fail(section, "expected '(:metric minimize|maximize EXPRESSION)'");
        Metric metric;
        metric.direction = section.items[1].is_symbol("minimize") ? formalism::OptimizationDirection::MINIMIZE : formalism::OptimizationDirection::MAXIMIZE;
        std::vector<std::string> no_variables;
        // The scope is empty, so a variable in the metric is reported as undefined; constants and
        // objects can be used as arguments.
        metric.expression = read_expression(section.items[2], Scope { no_variables, {} });
        m_problem->metric = std::move(metric);
    }

    // ---------------------------------------------------------------- name resolution

    const Domain& domain() const { return *m_domain; }

    TermRef resolve_object(const SExpr& node) const { return TermRef { find_object(node), false }; }

    std::pair<PredicateRef, std::uint32_t> resolve_predicate(const SExpr& name) const
    {
        const auto it = m_domain->predicate_by_name.find(name.symbol);
        if (it == m_domain->predicate_by_name.end())
            m_source.fail(name, fmt::format("undefined predicate '{}'", name.symbol));
        return { it->second, m_domain->predicates[static_cast<int>(it->second.kind)][it->second.index].arity };
    }

    std::pair<FunctionRef, std::uint32_t> resolve_function(const SExpr& name) const
    {
        const auto it = m_domain->function_by_name.find(name.symbol);
        if (it == m_domain->function_by_name.end())
            m_source.fail(name, fmt::format("undefined function '{}'", name.symbol));
        return { it->second, m_domain->functions[static_cast<int>(it->second.kind)][it->second.index].arity };
    }

    void on_function_read(FunctionRef) {}

    /// The task's own derived predicates are numbered after the domain's.
    PredicateRef compile_predicate(std::string name, std::uint32_t arity)
    {
        // The name must be free both in the domain and among the predicates this problem has
        // added, because the domain's own map is not extended here.
        const auto taken = [&](const std::string& candidate)
        {
            return m_domain->predicate_by_name.contains(candidate)
                   || std::any_of(m_problem->derived_predicates.begin(), m_problem->derived_predicates.end(), [&](const auto& info) { return info.name == candidate; });
        };
        while (taken(name))
            name += "'";
        // Numbering continues after the domain's derived predicates: if the domain has 3, the
        // first one added here gets index 3 and the next one 4. The position within the problem's
        // own list is thus the index minus the domain's count.
        const auto index = static_cast<std::uint32_t>(m_domain->predicates[2].size() + m_problem->derived_predicates.size());
        m_problem->derived_predicates.push_back(PredicateInfo { std::move(name), arity });
        return PredicateRef { PredicateKind::DERIVED, index };
    }

    // The location is not kept, since it serves only the stratification check that the domain
    // reader makes after reading.
    void add_axiom(AxiomSchema axiom, const SExpr&) { m_problem->axioms.push_back(std::move(axiom)); }

    std::string_view m_text;
    std::shared_ptr<const Domain> m_domain;
    std::shared_ptr<Problem> m_problem = std::make_shared<Problem>();
    std::unordered_map<std::string, std::uint32_t> m_object_by_name;
};
}

// The reader is a temporary that lives until read() has returned; the result is held by a shared
// pointer and outlives it.
std::shared_ptr<const Domain> parse_domain(std::string_view text, const std::string& source) { return DomainReader(text, source).read(); }

// The problem keeps a shared pointer to the domain, so the domain stays alive as long as the
// problem does.
std::shared_ptr<const Problem> parse_problem(std::shared_ptr<const Domain> domain, std::string_view text, const std::string& source)
{
    return ProblemReader(std::move(domain), text, source).read();
}

std::string read_file(const std::string& path)
{
    // Binary mode delivers the bytes as they are stored, without translation of line endings.
    std::ifstream file(path, std::ios::binary);
    // There is no position in the text to report yet, so the error names the first line and column
    // of the path.
    if (!file)
        throw PddlError(path, 1, 1, "cannot open the file");
    std::ostringstream content;
    // Copies the whole stream buffer in one step. For an empty file nothing is inserted and the
    // string stream sets its fail bit, but str() still returns an empty string.
    content << file.rdbuf();
    return content.str();
}
}
