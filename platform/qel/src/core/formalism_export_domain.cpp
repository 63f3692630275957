// The domain's symbols and schemas in the formalism repository.
#include "core/formalism_export.hpp"
#include "core/formalism_export_records.hpp"
#include "core/task_layer.hpp"

#include <stdexcept>

namespace qel::core
{
using namespace formalism_export_detail;
namespace fp = qel::formalism::planning;
using L = LiftedTag;

namespace
{
// Interns symbols in list order, so that a symbol's position in the model can serve as its index,
// and then builds schemas from the inside out: terms, atoms, literals, conditions, effects,
// actions and axioms. `run` exports a whole domain; `predicates` and `export_axiom` are also used
// alone, to add a task's own ones to the task's layer.
class DomainExporter
{
public:
    DomainExporter(const Domain& domain, Repository& repository) : m_domain(domain), m_repository(repository) {}

    // `owner` has to point to the repository that the exporter writes to; it is handed on in the
    // result to keep that repository alive. Constants, predicates and functions go first, because
    // schemas name them by number only.
    DomainRecords run(std::shared_ptr<Repository> owner)
    {
        DomainRecords records;
        records.repository = std::move(owner);
        Data<fp::Domain> domain;
        domain.name = m_domain.name;
        for (const auto& name : m_domain.constants)
        {
            Data<ObjectSymbol> object;
            object.name = name;
            domain_constants.push_back(intern(m_repository, std::move(object)));
        }
        domain.static_predicates = to_vector(predicates<StaticTag>(m_domain.predicates[0]));
        domain.fluent_predicates = to_vector(predicates<FluentTag>(m_domain.predicates[1]));
        domain.derived_predicates = to_vector(predicates<DerivedTag>(m_domain.predicates[2]));
        domain.static_functions = to_vector(functions<StaticTag>());
        domain.fluent_functions = to_vector(functions<FluentTag>());
        const auto auxiliary = functions<AuxiliaryTag>();
        // The domain record has room for one auxiliary function, so the first is taken, and the
        // field stays unset where there is none.
        if (!auxiliary.empty())
            domain.auxiliary_function = auxiliary[0];
        domain.constants = to_vector(domain_constants);
        // The order is kept because `TaskRecords::publish` finds an action's lifted record by its
        // schema number in this list. The axioms below follow the same rule.
        for (const auto& action : m_domain.actions)
            records.actions.push_back(export_action(action));
        for (const auto& axiom : m_domain.axioms)
            records.axioms.push_back(export_axiom(axiom));
        domain.actions = to_vector(records.actions);
        domain.axioms = to_vector(records.axioms);
        // Interned last, when the indexes of all its parts are known.
        records.domain = intern(m_repository, std::move(domain));
        return records;
    }

    // The caller picks the tag, which has to fit the list: the infos themselves are not checked
    // for their kind.
    template<typename S>
    std::vector<Index<Predicate<S>>> predicates(const std::vector<PredicateInfo>& infos)
    {
        std::vector<Index<Predicate<S>>> result;
        for (const auto& info : infos)
        {
            Data<Predicate<S>> predicate;
            predicate.name = info.name;
            predicate.arity = info.arity;
            result.push_back(intern(m_repository, std::move(predicate)));
        }
        return result;
    }

    // The axiom lists all variables, and its body quantifies over those past the head's. With 2
    // head terms and 3 variable names, the body's own variable is the one at position 2. This
    // needs the head's variables to come first in `variable_names`.
    Index<Axiom<L>> export_axiom(const AxiomSchema& schema)
    {
        Data<Axiom<L>> axiom;
        axiom.variables = to_vector(variables(schema.variable_names, 0, schema.variable_names.size()));
        // The body's own variables are those beyond the head's.
        axiom.body = condition(schema.body, variables(schema.variable_names, schema.head_terms.size(), schema.variable_names.size()));
        Data<Atom<L, DerivedTag>> head;
        // The number may lie past the domain's derived predicates when the axiom belongs to a
        // task, so the task's predicates must be exported before its axioms.
        head.predicate = Index<Predicate<DerivedTag>>(schema.head);
        head.terms = terms(schema.head_terms);
        axiom.head = intern(m_repository, std::move(head));
        return intern(m_repository, std::move(axiom));
    }

private:

    template<typename S>
    std::vector<Index<Function<S>>> functions()
    {
        std::vector<Index<Function<S>>> result;
        // Maps the tag to its list: 0 for static, 1 for fluent and 2 for auxiliary functions.
        const auto kind = std::is_same_v<S, StaticTag> ? 0 : std::is_same_v<S, FluentTag> ? 1 : 2;
        for (const auto& info : m_domain.functions[kind])
        {
            Data<Function<S>> function;
            function.name = info.name;
            function.arity = info.arity;
            result.push_back(intern(m_repository, std::move(function)));
        }
        return result;
    }

    // Takes the names from `first` up to but not including `last`: positions 1 to 3 of {x, y, z}
    // give y and z. Equal bounds give an empty list, as for an axiom whose body has no variables
    // of its own.
    std::vector<Index<Variable>> variables(const std::vector<std::string>& names, std::size_t first, std::size_t last)
    {
        std::vector<Index<Variable>> result;
        for (auto i = first; i < last; ++i)
        {
            Data<Variable> variable;
            variable.name = names[i];
            result.push_back(intern(m_repository, std::move(variable)));
        }
        return result;
    }

    // A variable is kept as its plain number and a constant as an object index. The type stored in
    // `value` is what tells them apart, so number 0 can mean either the first variable or the
    // first object.
    zub::Vector<Data<Term>> terms(const std::vector<TermRef>& refs) const
    {
        std::vector<Data<Term>> result;
        for (const auto& ref : refs)
        {
            Data<Term> term;
            if (ref.is_variable)
                term.value = ref.value;
            else
                term.value = Index<ObjectSymbol>(ref.value);
            result.push_back(std::move(term));
        }
        return to_vector(result);
    }

    // The atom is interned apart from its polarity, so a literal and its negation share one atom
    // record.
    template<typename S>
    Index<Literal<L, S>> literal(const LiteralSchema& schema)
    {
        Data<Atom<L, S>> atom;
        atom.predicate = Index<Predicate<S>>(schema.atom.predicate.index);
        atom.terms = terms(schema.atom.terms);
        Data<Literal<L, S>> literal;
        literal.atom = intern(m_repository, std::move(atom));
        literal.polarity = schema.positive;
        return intern(m_repository, std::move(literal));
    }

    template<typename S>
    Index<FunctionTerm<L, S>> function_term(const FunctionTermSchema& schema)
    {
        Data<FunctionTerm<L, S>> term;
        term.function = Index<Function<S>>(schema.function.index);
        term.terms = terms(schema.terms);
        return intern(m_repository, std::move(term));
    }

    // The callback for function terms of schemas, which interns each term as it meets it. It holds
    // `this` and so must not be used after the exporter is gone.
    auto term_of()
    {
        return [this](const Expression& expression, Data<FunctionExpression<L>>& result)
        {
            switch (expression.function_term.function.kind)
            {
                case FunctionKind::STATIC: result.value = function_term<StaticTag>(expression.function_term); break;
                case FunctionKind::FLUENT: result.value = function_term<FluentTag>(expression.function_term); break;
                // The auxiliary function may only be the target of an effect, which
                // `conditional_effect` handles; reading it in a condition or value ends the
                // export.
                case FunctionKind::AUXILIARY: throw std::logic_error("the cost function is never read by a schema");
            }
        };
    }

    // Sorts the literals by predicate kind into three lists, keeping their order within each.
    // Fluent ones stay literals here, where ground conditions hold facts. `quantified` is given
    // only for axiom bodies; actions and conditional effects keep their variables in their own
    // records.
    Index<ConjunctiveCondition<L>> condition(const ConditionSchema& schema, const std::vector<Index<Variable>>& quantified = {})
    {
        std::vector<Index<Literal<L, StaticTag>>> statics;
        std::vector<Index<Literal<L, FluentTag>>> fluents;
        std::vector<Index<Literal<L, DerivedTag>>> deriveds;
        for (const auto& literal_schema : schema.literals)
        {
            switch (literal_schema.atom.predicate.kind)
            {
                case PredicateKind::STATIC: statics.push_back(literal<StaticTag>(literal_schema)); break;
                case PredicateKind::FLUENT: fluents.push_back(literal<FluentTag>(literal_schema)); break;
                case PredicateKind::DERIVED: deriveds.push_back(literal<DerivedTag>(literal_schema)); break;
            }
        }
        std::vector<Data<BooleanOperator<L>>> constraints;
        for (const auto& constraint : schema.numeric_constraints)
            constraints.push_back(export_constraint<L>(m_repository, constraint.op, constraint.lhs, constraint.rhs, term_of()));
        Data<ConjunctiveCondition<L>> condition;
        condition.variables = to_vector(quantified);
        condition.static_literals = to_vector(statics);
        condition.fluent_literals = to_vector(fluents);
        condition.derived_literals = to_vector(deriveds);
        condition.numeric_constraints = to_vector(constraints);
        return intern(m_repository, std::move(condition));
    }

    // The schema names its quantified variables by position in the action's full list of names,
    // which is why `names` is passed along.
    Index<ConditionalEffect<L>> conditional_effect(const ConditionalEffectSchema& schema, const std::vector<std::string>& names)
    {
        Data<ConjunctiveEffect<L>> effect;
        std::vector<Index<Literal<L, FluentTag>>> literals;
        // Each literal is built as a fluent one without a look at its kind, so an effect's
        // literals must all name fluent predicates.
        for (const auto& literal_schema : schema.literals)
            literals.push_back(literal<FluentTag>(literal_schema));
        effect.literals = to_vector(literals);
        std::vector<Data<NumericEffectOperator<L, FluentTag>>> numeric;
        for (const auto& numeric_effect : schema.numeric_effects)
            numeric.push_back(export_numeric_effect<L, FluentTag>(m_repository, numeric_effect.op, function_term<FluentTag>(numeric_effect.target), numeric_effect.value, term_of()));
        effect.numeric_effects = to_vector(numeric);
        if (schema.auxiliary_effect)
            effect.auxiliary_numeric_effect = export_numeric_effect<L, AuxiliaryTag>(
                m_repository, schema.auxiliary_effect->op, function_term<AuxiliaryTag>(schema.auxiliary_effect->target), schema.auxiliary_effect->value, term_of());
        Data<ConditionalEffect<L>> conditional;
        std::vector<Index<Variable>> forall;
        // Takes a slice of one name per variable: position 3 gives the range from 3 to 4, so
        // `front()` always has an element.
        for (const auto variable : schema.variables)
            forall.push_back(variables(names, variable, variable + 1).front());
        conditional.variables = to_vector(forall);
        conditional.condition = condition(schema.condition);
        conditional.effect = intern(m_repository, std::move(effect));
        return intern(m_repository, std::move(conditional));
    }

    // Only the first `arity` names are the action's parameters. With arity 2 and 3 names, the name
    // at position 2 is left for an effect that quantifies over it.
    Index<Action<L>> export_action(const ActionSchema& schema)
    {
        Data<Action<L>> action;
        action.name = schema.name;
        action.original_name = schema.name;
        action.original_arity = schema.arity;
        action.variables = to_vector(variables(schema.variable_names, 0, schema.arity));
        action.condition = condition(schema.precondition);
        std::vector<Index<ConditionalEffect<L>>> effects;
        for (const auto& effect : schema.effects)
            effects.push_back(conditional_effect(effect, schema.variable_names));
        action.effects = to_vector(effects);
        return intern(m_repository, std::move(action));
    }

    // Both are references, so the domain and the repository must outlive the exporter. The
    // exporters made below live for one call only.
    const Domain& m_domain;
    Repository& m_repository;
    // Filled by `run` alone; exporters that add a task's predicates or axioms leave it empty.
    std::vector<Index<ObjectSymbol>> domain_constants;
};
}

// The repository is passed twice: as a reference to write to, and as a shared pointer that the
// returned records keep.
DomainRecords export_domain(const Domain& domain)
{
    auto repository = std::make_shared<Repository>(next_layer_identity());
    return DomainExporter(domain, *repository).run(repository);
}

namespace formalism_export_detail
{
// Writes into the repository it is given, here the task's layer, though the exporter is built from
// the domain. An empty list gives an empty result.
std::vector<Index<Predicate<DerivedTag>>> export_derived_predicates(const Domain& domain, Repository& repository, const std::vector<PredicateInfo>& predicates)
{
    return DomainExporter(domain, repository).predicates<DerivedTag>(predicates);
}

// Returns the axioms in the order given, since the caller appends them to the domain's and then
// finds them by position.
std::vector<Index<Axiom<LiftedTag>>> export_axioms(const Domain& domain, Repository& repository, const std::vector<AxiomSchema>& axioms)
{
    DomainExporter exporter(domain, repository);
    std::vector<Index<Axiom<LiftedTag>>> result;
    for (const auto& axiom : axioms)
        result.push_back(exporter.export_axiom(axiom));
    return result;
}
}
}
