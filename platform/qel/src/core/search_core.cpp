#include "core/search_core.hpp"

#include "core/evaluate.hpp"
#include "core/formalism_export.hpp"
#include "core/instantiate.hpp"
#include "core/matching.hpp"

#include <algorithm>
#include <span>
#include <stdexcept>

namespace qel::core
{
namespace
{
Truth exact_truth(const TaskLayer& layer, const planning::StateData& state)
{
    Truth truth;
    truth.atoms = { &layer.static_atoms(), &state.fluent_atoms, &state.derived_atoms };
    return truth;
}

std::uint32_t num_variables(const AxiomSchema& axiom) { return static_cast<std::uint32_t>(axiom.variable_names.size()); }

/// Every binding under which the literals hold, collected before any is
/// used: instantiating may add atoms to the lists the matcher walks.
std::vector<std::vector<std::uint32_t>> collect_bindings(const TaskLayer& layer, std::uint32_t num_variables, const std::vector<LiteralSchema>& literals, const Truth& truth)
{
    std::vector<std::vector<std::uint32_t>> bindings;
    for_each_binding(layer, num_variables, literals, {}, truth, [&](const std::vector<std::uint32_t>& binding) { bindings.push_back(binding); });
    return bindings;
}

const Grounding& grounding_of(const TaskLayer& layer)
{
    if (!layer.grounding())
        throw std::logic_error("the task has not been grounded");
    return *layer.grounding();
}
}

void ground(TaskLayer& layer)
{
    if (layer.grounding())
        return;
    const auto& domain = layer.domain();
    planning::StateData reached;
    reached.fluent_atoms = layer.initial_state().fluent_atoms;
    Truth relaxed;
    relaxed.atoms = { &layer.static_atoms(), &reached.fluent_atoms, &reached.derived_atoms };
    relaxed.check_negative = { true, false, false };

    // Effects under a binding of the parameters make their added atoms reachable
    // when their own positive conditions are.
    const auto add_effects = [&](std::uint32_t schema_index, const std::vector<std::uint32_t>& parameters, bool& changed)
    {
        const auto& schema = domain.actions[schema_index];
        for (const auto& effect : schema.effects)
        {
            if (effect.literals.empty())
                continue;
            const auto num = effect.variables.empty() ? schema.arity : effect.variables.back() + 1;
            auto start = parameters;
            start.resize(num, 0);
            for (const auto variable : effect.variables)
                start[variable] = unbound;
            for_each_binding(layer, num, effect.condition.literals, start, relaxed,
                             [&](const std::vector<std::uint32_t>& full)
                             {
                                 for (const auto& literal : effect.literals)
                                 {
                                     if (!literal.positive)
                                         continue;
                                     const auto atom = layer.atoms(PredicateKind::FLUENT).intern(literal.atom.predicate.index, ground_terms(literal.atom.terms, full)).first;
                                     if (!reached.fluent_atoms.test(atom))
                                     {
                                         reached.fluent_atoms.set(atom);
                                         changed = true;
                                     }
                                 }
                             });
        }
    };

    bool changed = true;
    while (changed)
    {
        changed = false;
        for (std::uint32_t a = 0; a < layer.axioms().size(); ++a)
        {
            const auto& axiom = *layer.axioms()[a];
            for_each_binding(layer, num_variables(axiom), axiom.body.literals, {}, relaxed,
                             [&](const std::vector<std::uint32_t>& binding)
                             {
                                 const auto atom = layer.atoms(PredicateKind::DERIVED).intern(axiom.head, ground_terms(axiom.head_terms, binding)).first;
                                 if (!reached.derived_atoms.test(atom))
                                 {
                                     reached.derived_atoms.set(atom);
                                     changed = true;
                                 }
                             });
        }
        for (std::uint32_t s = 0; s < domain.actions.size(); ++s)
        {
            const auto& schema = domain.actions[s];
            for (const auto& binding : collect_bindings(layer, schema.arity, schema.precondition.literals, relaxed))
                add_effects(s, binding, changed);
        }
    }

    Grounding grounding;
    for (std::uint32_t s = 0; s < domain.actions.size(); ++s)
    {
        const auto& schema = domain.actions[s];
        for (const auto& binding : collect_bindings(layer, schema.arity, schema.precondition.literals, relaxed))
            grounding.actions.push_back(instantiate_action(layer, s, binding));
    }
    grounding.axioms_by_stratum.resize(layer.axiom_strata().size());
    for (std::uint32_t a = 0; a < layer.axioms().size(); ++a)
    {
        const auto& axiom = *layer.axioms()[a];
        for (const auto& binding : collect_bindings(layer, num_variables(axiom), axiom.body.literals, relaxed))
        {
            const auto ground_axiom = instantiate_axiom(layer, a, binding);
            grounding.axioms.push_back(ground_axiom);
            grounding.axioms_by_stratum[layer.axiom_stratum(a)].push_back(ground_axiom);
        }
    }
    for (int kind = 0; kind < 3; ++kind)
        grounding.num_atoms[kind] = layer.atoms(static_cast<PredicateKind>(kind)).size();
    grounding.strips = StripsActions::compile(layer, grounding.actions);
    if (!grounding.strips)
    {
        std::vector<std::span<const std::uint32_t>> positive_atoms;
        for (const auto action : grounding.actions)
            positive_atoms.emplace_back(layer.action(action).precondition.positive[static_cast<int>(PredicateKind::FLUENT)]);
        grounding.applicability = ApplicabilityIndex(positive_atoms);
    }
    layer.set_grounding(std::move(grounding));
    layer.records().publish_ground_task(layer);
}

void evaluate_axioms_ground(const TaskLayer& layer, planning::StateData& state)
{
    for (const auto& stratum : grounding_of(layer).axioms_by_stratum)
    {
        bool changed = true;
        while (changed)
        {
            changed = false;
            for (const auto index : stratum)
            {
                const auto& axiom = layer.ground_axiom(index);
                if (!state.derived_atoms.test(axiom.head) && condition_holds(layer, axiom.body, state, false))
                {
                    state.derived_atoms.set(axiom.head);
                    changed = true;
                }
            }
        }
    }
}

void evaluate_axioms_lifted(TaskLayer& layer, planning::StateData& state)
{
    const auto truth = exact_truth(layer, state);
    for (const auto& stratum : layer.axiom_strata())
    {
        bool changed = true;
        while (changed)
        {
            changed = false;
            for (const auto a : stratum)
            {
                const auto& axiom = *layer.axioms()[a];
                std::vector<std::uint32_t> heads;
                for_each_binding(layer, num_variables(axiom), axiom.body.literals, {}, truth,
                                 [&](const std::vector<std::uint32_t>& binding)
                                 {
                                     for (const auto& constraint : axiom.body.numeric_constraints)
                                     {
                                         if (!constraint_holds(layer, GroundConstraint { constraint.op, ground_expression(layer, constraint.lhs, binding), ground_expression(layer, constraint.rhs, binding) }, state))
                                             return;
                                     }
                                     heads.push_back(layer.atoms(PredicateKind::DERIVED).intern(axiom.head, ground_terms(axiom.head_terms, binding)).first);
                                 });
                for (const auto head : heads)
                {
                    if (!state.derived_atoms.test(head))
                    {
                        state.derived_atoms.set(head);
                        changed = true;
                    }
                }
            }
        }
    }
    layer.publish();
}

std::vector<std::uint32_t> applicable_actions_ground(const TaskLayer& layer, const planning::StateData& state)
{
    const auto& grounding = grounding_of(layer);
    // Buffers reused by every call of the thread.
    thread_local std::vector<std::uint32_t> positions;
    if (grounding.strips)
    {
        // The word-mask form reads all the words its actions touch.
        thread_local std::vector<std::uint64_t> words;
        const auto& state_words = state.fluent_atoms.get_words();
        words.assign(grounding.strips->num_words(), 0);
        std::copy_n(state_words.begin(), std::min(state_words.size(), words.size()), words.begin());
        grounding.strips->applicable_positions(words, positions);
    }
    else
    {
        grounding.applicability.select(
            state.fluent_atoms.get_words(),
            [&](std::uint32_t position) { return is_applicable(layer, layer.action(grounding.actions[position]), state); },
            positions);
    }
    std::vector<std::uint32_t> result;
    result.reserve(positions.size());
    for (const auto position : positions)
        result.push_back(grounding.actions[position]);
    return result;
}

std::vector<std::uint32_t> applicable_actions_lifted(TaskLayer& layer, const planning::StateData& state)
{
    const auto truth = exact_truth(layer, state);
    std::vector<std::uint32_t> result;
    const auto& domain = layer.domain();
    for (std::uint32_t s = 0; s < domain.actions.size(); ++s)
    {
        const auto& schema = domain.actions[s];
        // The bindings back to back, `arity` objects each, in a buffer reused
        // by every call of the thread: instantiating waits until matching is
        // over, as it may add atoms to the lists the matcher walks.
        thread_local std::vector<std::uint32_t> bindings;
        bindings.clear();
        std::size_t num_bindings = 0;
        for_each_binding(layer, schema.arity, schema.precondition.literals, {}, truth,
                         [&](const std::vector<std::uint32_t>& binding)
                         {
                             bindings.insert(bindings.end(), binding.begin(), binding.end());
                             ++num_bindings;
                         });
        for (std::size_t b = 0; b < num_bindings; ++b)
        {
            const auto index = instantiate_action(layer, s, std::span(bindings).subspan(b * schema.arity, schema.arity));
            if (is_applicable(layer, layer.action(index), state))
                result.push_back(index);
        }
    }
    layer.publish();
    return result;
}
}
