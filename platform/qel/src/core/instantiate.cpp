#include "core/instantiate.hpp"

#include "core/evaluate.hpp"
#include "core/join.hpp"

#include <algorithm>
#include <span>
#include <utility>

namespace qel::core
{
std::vector<std::uint32_t> ground_terms(const std::vector<TermRef>& terms, const std::vector<std::uint32_t>& binding)
{
    std::vector<std::uint32_t> objects;
    objects.reserve(terms.size());
    for (const auto& term : terms)
        objects.push_back(term.is_variable ? binding[term.value] : term.value);
    return objects;
}

GroundExpression ground_expression(TaskLayer& layer, const Expression& expression, const std::vector<std::uint32_t>& binding)
{
    // Level by level with a list of its own, so that a deep nesting takes no
    // room on the thread's stack: each expression is filled where its parent
    // keeps it, children after their parent.
    GroundExpression result;
    std::vector<std::pair<const Expression*, GroundExpression*>> pending { { &expression, &result } };
    while (!pending.empty())
    {
        const auto [source, target] = pending.back();
        pending.pop_back();
        target->kind = source->kind;
        target->number = source->number;
        target->op = source->op;
        if (source->kind == Expression::Kind::FUNCTION_TERM)
        {
            const auto& term = source->function_term;
            target->function_kind = term.function.kind;
            target->function_term = layer.function_terms(term.function.kind).intern(term.function.index, ground_terms(term.terms, binding)).first;
        }
        target->args.resize(source->args.size());
        for (std::size_t i = source->args.size(); i-- > 0;)
            pending.emplace_back(&source->args[i], &target->args[i]);
    }
    return result;
}

namespace
{
/// Removes the repeated atoms of `atoms`, keeping the first of each in order.
/// A short list (an action's precondition, as a rule) is searched; a long
/// one (a goal of thousands of atoms) is sorted, so that the cost stays
/// n log n in its length.
void erase_repeats(std::vector<std::uint32_t>& atoms)
{
    constexpr std::size_t searched = 16;
    std::size_t kept = 0;
    if (atoms.size() <= searched)
    {
        for (const auto atom : atoms)
            if (const auto earlier = std::span(atoms).first(kept); std::ranges::find(earlier, atom) == earlier.end())
                atoms[kept++] = atom;
        atoms.resize(kept);
        return;
    }
    std::vector<std::pair<std::uint32_t, std::uint32_t>> by_atom;  // (atom, position)
    by_atom.reserve(atoms.size());
    for (std::uint32_t position = 0; position < atoms.size(); ++position)
        by_atom.emplace_back(atoms[position], position);
    std::ranges::sort(by_atom);
    std::vector<bool> repeated(atoms.size(), false);
    for (std::size_t i = 1; i < by_atom.size(); ++i)
        if (by_atom[i].first == by_atom[i - 1].first)
            repeated[by_atom[i].second] = true;
    for (std::size_t position = 0; position < atoms.size(); ++position)
        if (!repeated[position])
            atoms[kept++] = atoms[position];
    atoms.resize(kept);
}
}

GroundCondition ground_condition(TaskLayer& layer, const ConditionSchema& condition, const std::vector<std::uint32_t>& binding)
{
    GroundCondition result;
    for (const auto& literal : condition.literals)
    {
        const auto kind = literal.atom.predicate.kind;
        const auto atom = layer.atoms(kind).intern(literal.atom.predicate.index, ground_terms(literal.atom.terms, binding)).first;
        (literal.positive ? result.positive : result.negative)[static_cast<int>(kind)].push_back(atom);
    }
    for (auto& atoms : result.positive)
        erase_repeats(atoms);
    for (auto& atoms : result.negative)
        erase_repeats(atoms);
    for (const auto& constraint : condition.numeric_constraints)
        result.numeric_constraints.push_back(GroundConstraint { constraint.op, ground_expression(layer, constraint.lhs, binding), ground_expression(layer, constraint.rhs, binding) });
    return result;
}

namespace
{
GroundNumericEffect ground_numeric_effect(TaskLayer& layer, const NumericEffectSchema& effect, const std::vector<std::uint32_t>& binding)
{
    const auto& target = effect.target;
    return GroundNumericEffect { effect.op,
                                 layer.function_terms(target.function.kind).intern(target.function.index, ground_terms(target.terms, binding)).first,
                                 ground_expression(layer, effect.value, binding) };
}

/// The static literals of an effect's condition, which choose its instances.
JoinQuery static_query(const TaskLayer& layer, const ConditionSchema& condition, std::uint32_t num_variables, std::vector<JoinLiteral>& positives, std::vector<JoinLiteral>& negatives)
{
    positives.clear();
    negatives.clear();
    for (const auto& literal : condition.literals)
        if (literal.atom.predicate.kind == PredicateKind::STATIC)
            (literal.positive ? positives : negatives).push_back(JoinLiteral { &layer.static_relation(literal.atom.predicate.index), literal.atom.terms });
    return JoinQuery { positives, negatives, num_variables, layer.num_objects(), std::nullopt };
}
}

std::uint32_t instantiate_action(TaskLayer& layer, std::uint32_t schema_index, std::span<const std::uint32_t> parameters)
{
    if (const auto known = layer.action_bindings().find(schema_index, parameters))
        return *known;
    const auto& schema = layer.domain().actions[schema_index];
    std::vector<std::uint32_t> binding(parameters.begin(), parameters.end());
    GroundAction action;
    action.schema = schema_index;
    action.objects = binding;
    action.precondition = ground_condition(layer, schema.precondition, binding);

    // Effects are instantiated after any join that could call this function:
    // one joiner per thread serves them all.
    thread_local Joiner joiner;
    thread_local std::vector<JoinLiteral> positives;
    thread_local std::vector<JoinLiteral> negatives;
    for (const auto& effect : schema.effects)
    {
        // Variables of sibling effects are not this effect's: pin them so that
        // they do not multiply its instances.
        const auto num_variables = effect.variables.empty() ? schema.arity : effect.variables.back() + 1;
        auto start = binding;
        start.resize(num_variables, 0);
        for (const auto variable : effect.variables)
            start[variable] = unbound;
        joiner.run(static_query(layer, effect.condition, num_variables, positives, negatives),
                   start,
                         [&](const std::vector<std::uint32_t>& full)
                         {
                             GroundConditionalEffect ground;
                             ground.condition = ground_condition(layer, effect.condition, full);
                             for (const auto& literal : effect.literals)
                             {
                                 const auto atom = layer.atoms(PredicateKind::FLUENT).intern(literal.atom.predicate.index, ground_terms(literal.atom.terms, full)).first;
                                 (literal.positive ? ground.add : ground.remove).push_back(atom);
                             }
                             for (const auto& numeric : effect.numeric_effects)
                                 ground.numeric_effects.push_back(ground_numeric_effect(layer, numeric, full));
                             if (effect.auxiliary_effect)
                                 ground.auxiliary_effect = ground_numeric_effect(layer, *effect.auxiliary_effect, full);
                             action.effects.push_back(std::move(ground));
                         });
    }
    // A cost known from the objects alone is checked here; one that depends
    // on the state is checked when the action is applied.
    if (!layer.has_unit_cost())
        for (const auto& effect : action.effects)
            if (effect.auxiliary_effect && reads_no_state(effect.condition) && is_constant(effect.auxiliary_effect->value))
                if (const auto cost = evaluate(layer, effect.auxiliary_effect->value, planning::StateData {}); cost < 0)
                    layer.fail_negative_cost(action, effect.auxiliary_effect->value, cost);
    // The atoms and function terms interned above stay where this throws:
    // instantiating the action again interns them again, in the same order.
    return layer.action_bindings().intern_with(schema_index, parameters, layer.actions(), std::move(action));
}

std::uint32_t instantiate_axiom(TaskLayer& layer, std::uint32_t axiom_index, std::span<const std::uint32_t> objects)
{
    if (const auto known = layer.axiom_bindings().find(axiom_index, objects))
        return *known;
    const auto& schema = *layer.axioms()[axiom_index];
    std::vector<std::uint32_t> binding(objects.begin(), objects.end());
    GroundAxiom axiom;
    axiom.schema = axiom_index;
    axiom.objects = binding;
    axiom.body = ground_condition(layer, schema.body, binding);
    axiom.head = layer.atoms(PredicateKind::DERIVED).intern(schema.head, ground_terms(schema.head_terms, binding)).first;
    return layer.axiom_bindings().intern_with(axiom_index, objects, layer.ground_axioms(), std::move(axiom));
}
}
