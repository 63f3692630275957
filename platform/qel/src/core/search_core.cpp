#include "core/search_core.hpp"

#include "core/evaluate.hpp"
#include "core/formalism_export.hpp"
#include "core/instantiate.hpp"
#include "core/matching.hpp"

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
            std::vector<std::vector<std::uint32_t>> bindings;
            for_each_binding(layer, schema.arity, schema.precondition.literals, {}, relaxed,
                             [&](const std::vector<std::uint32_t>& binding) { bindings.push_back(binding); });
            for (const auto& binding : bindings)
                add_effects(s, binding, changed);
        }
    }

    Grounding grounding;
    for (std::uint32_t s = 0; s < domain.actions.size(); ++s)
    {
        const auto& schema = domain.actions[s];
        std::vector<std::vector<std::uint32_t>> bindings;
        for_each_binding(layer, schema.arity, schema.precondition.literals, {}, relaxed,
                         [&](const std::vector<std::uint32_t>& binding) { bindings.push_back(binding); });
        for (const auto& binding : bindings)
            grounding.actions.push_back(instantiate_action(layer, s, binding));
    }
    grounding.axioms_by_stratum.resize(layer.axiom_strata().size());
    for (std::uint32_t a = 0; a < layer.axioms().size(); ++a)
    {
        const auto& axiom = *layer.axioms()[a];
        std::vector<std::vector<std::uint32_t>> bindings;
        for_each_binding(layer, num_variables(axiom), axiom.body.literals, {}, relaxed,
                         [&](const std::vector<std::uint32_t>& binding) { bindings.push_back(binding); });
        for (const auto& binding : bindings)
        {
            const auto ground_axiom = instantiate_axiom(layer, a, binding);
            grounding.axioms.push_back(ground_axiom);
            grounding.axioms_by_stratum[layer.axiom_stratum(a)].push_back(ground_axiom);
        }
    }
    for (int kind = 0; kind < 3; ++kind)
        grounding.num_atoms[kind] = layer.atoms(static_cast<PredicateKind>(kind)).size();
    grounding.applicability = ApplicabilityIndex(layer, grounding.actions);
    grounding.strips = StripsActions::compile(layer, grounding.actions);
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
    return grounding_of(layer).applicability.applicable_actions(layer, state);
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
