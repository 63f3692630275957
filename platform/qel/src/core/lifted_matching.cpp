/*
 * Matches a task's action schemas and axioms against a state by joins. The constructor turns each
 * condition into join literals that point into relations this object owns, with one query for each
 * schema and one rule for each axiom. For a given state evaluate_axioms comes first: it fills the
 * derived relations stratum by stratum and writes the resulting atoms into the state, which
 * applicable_actions then loads and joins. Both look up what they found in the matcher's own
 * indexes and enter the layer's grow for what is missing there.
 */
#include "core/lifted_matching.hpp"

#include "core/evaluate.hpp"
#include "core/instantiate.hpp"
#include "core/task_layer.hpp"

#include <algorithm>
#include <numeric>

namespace qel::core
{
namespace
{
/// A relation with the tuples of `relation`, in its order, and indexes of its own.
Relation copy_of(const Relation& relation)
{
    Relation copy(relation.arity());
    for (std::uint32_t id = 0; id < relation.size(); ++id)
        copy.add(relation.tuple(id));
    return copy;
}
}

LiftedMatcher::LiftedMatcher(const TaskLayer& layer) : m_known_actions(layer.action_bindings()), m_known_derived(layer.atoms(PredicateKind::DERIVED))
{
    // Joins update the indexes of the relations they read: this matcher's joins read its own.
    for (std::uint32_t p = 0; p < layer.num_predicates(PredicateKind::STATIC); ++p)
        m_static.push_back(copy_of(layer.static_relation(p)));
    for (std::uint32_t p = 0; p < layer.num_predicates(PredicateKind::FLUENT); ++p)
        m_fluent.emplace_back(layer.predicate(PredicateRef { PredicateKind::FLUENT, p }).arity);
    for (std::uint32_t p = 0; p < layer.num_predicates(PredicateKind::DERIVED); ++p)
        m_derived.emplace_back(layer.predicate(PredicateRef { PredicateKind::DERIVED, p }).arity);
    // Addresses are taken once m_derived has its final size; a later emplace_back could move the
    // relations and leave these pointers dangling.
    for (auto& relation : m_derived)
        m_derived_pointers.push_back(&relation);

    // The join literals keep addresses from relation_of, so this may run only after the three
    // relation vectors are filled. Positives and negatives each keep the order of the condition's
    // literals.
    const auto add_literals = [&](const ConditionSchema& condition, std::vector<JoinLiteral>& positives, std::vector<JoinLiteral>& negatives)
    {
        for (const auto& literal : condition.literals)
            (literal.positive ? positives : negatives).push_back(JoinLiteral { relation_of(literal.atom.predicate), literal.atom.terms });
    };
    for (const auto& schema : layer.domain().actions)
    {
        // One query for each schema, in order, so a position in m_actions is also the schema
        // number that a Match carries.
        auto& query = m_actions.emplace_back();
        query.num_variables = schema.arity;
        // The query covers literals alone; the precondition's numeric constraints are left to the
        // end of applicable_actions.
        add_literals(schema.precondition, query.positives, query.negatives);
    }

    m_strata.resize(layer.axiom_strata().size());
    for (std::uint32_t s = 0; s < m_strata.size(); ++s)
    {
        for (const auto a : layer.axiom_strata()[s])
        {
            const auto& axiom = *layer.axioms()[a];
            auto& rule = m_strata[s].rules.emplace_back();
            rule.num_variables = static_cast<std::uint32_t>(axiom.variable_names.size());
            rule.start.assign(rule.num_variables, unbound);
            add_literals(axiom.body, rule.positives, rule.negatives);
            // Derived atoms of lower strata are complete; those of this stratum grow.
            for (const auto& literal : axiom.body.literals)
            {
                // Negative literals get no entry, which keeps grown[i] in line with positives[i]:
                // a body of p, not q, r gives two positives and two entries.
                if (!literal.positive)
                    continue;
                const auto& predicate = literal.atom.predicate;
                // A derived predicate grows here if some axiom of this same stratum has it as its
                // head, the rule's own axiom included. That makes recursive rules read their own
                // growing relation.
                const bool grows = predicate.kind == PredicateKind::DERIVED
                                   && std::ranges::any_of(layer.axiom_strata()[s], [&](std::uint32_t other) { return layer.axioms()[other]->head == predicate.index; });
                rule.grown.push_back(grows ? std::optional(predicate.index) : std::nullopt);
            }
            // Pushed in step with rules, so that the rule number handed to the callback in
            // evaluate_axioms leads back to its axiom.
            m_strata[s].axioms.push_back(a);
        }
    }
}

// The index counts within the predicate's kind, so it selects directly in that kind's vector. The
// address stays valid because load clears and refills the relations in place and leaves the
// vectors' sizes alone.
const Relation* LiftedMatcher::relation_of(PredicateRef predicate) const
{
    switch (predicate.kind)
    {
        case PredicateKind::STATIC: return &m_static[predicate.index];
        case PredicateKind::FLUENT: return &m_fluent[predicate.index];
        case PredicateKind::DERIVED: return &m_derived[predicate.index];
    }
    return nullptr;
}

// Replaces the tuples of the previous state. Static relations are left as they are, and without
// with_derived the derived ones end up empty, as the axiom fixpoint needs them to start.
void LiftedMatcher::load(const TaskLayer& layer, const planning::StateData& state, bool with_derived)
{
    const auto fill = [&](std::vector<Relation>& relations, PredicateKind kind, const planning::Bitset& atoms)
    {
        for (auto& relation : relations)
            relation.clear();
        const auto& table = layer.atoms(kind);
        const auto num_atoms = table.size();
        // A bit at or past the table's size has no row to read, so the walk stops there.
        for (auto atom = atoms.find_first(); atom != planning::Bitset::npos && atom < num_atoms; atom = atoms.find_next(atom))
        {
            const auto& row = table.row(static_cast<std::uint32_t>(atom));
            relations[row.symbol].add(row.objects);
        }
    };
    fill(m_fluent, PredicateKind::FLUENT, state.fluent_atoms);
    if (with_derived)
        fill(m_derived, PredicateKind::DERIVED, state.derived_atoms);
    else
        for (auto& relation : m_derived)
            relation.clear();
}

void LiftedMatcher::evaluate_axioms(TaskLayer& layer, planning::StateData& state)
{
    // Cleared before the early return, so a task without axioms ends with no derived atoms rather
    // than stale ones.
    state.derived_atoms.clear();
    if (m_strata.empty())
        return;
    load(layer, state, false);
    // Strata run in the layer's order, since a rule may read, also under negation, derived
    // relations that an earlier stratum has to complete first.
    for (std::uint32_t s = 0; s < m_strata.size(); ++s)
    {
        auto& stratum = m_strata[s];
        m_semi_naive.run(stratum.rules, m_derived_pointers, layer.num_objects(),
                         [&](std::uint32_t rule, const std::vector<std::uint32_t>& binding, NewTuples& new_tuples)
                         {
                             const auto& axiom = *layer.axioms()[stratum.axioms[rule]];
                             // The join decides the body's literals alone, so its numeric
                             // constraints are tested for each binding before the head is added.
                             for (const auto& constraint : axiom.body.numeric_constraints)
                             {
                                 // Grounding a comparison interns its function terms.
                                 GroundConstraint ground { constraint.op, {}, {} };
                                 layer.grow(
                                     [&]
                                     {
                                         ground.lhs = ground_expression(layer, constraint.lhs, binding);
                                         ground.rhs = ground_expression(layer, constraint.rhs, binding);
                                     });
                                 // One failing constraint drops this binding; the return leaves
                                 // the callback, not evaluate_axioms.
                                 if (!constraint_holds(layer, ground, state))
                                     return;
                             }
                             new_tuples.add(axiom.head, axiom.head_terms, binding);
                         });
    }
    // The derived atoms that this matcher met before by its own index, the
    // others interned with the task's tables to this thread.
    m_unknown_derived.clear();
    for (std::uint32_t p = 0; p < m_derived.size(); ++p)
        for (std::uint32_t id = 0; id < m_derived[p].size(); ++id)
        {
            // A miss is noted by predicate and id instead of copying the tuple; the relations do
            // not change before the growth below reads it.
            if (const auto atom = m_known_derived.find(p, m_derived[p].tuple(id)))
                state.derived_atoms.set(*atom);
            else
                m_unknown_derived.push_back(DerivedTuple { p, id });
        }
    if (m_unknown_derived.empty())
        return;
    m_new_rows.clear();
    layer.grow(
        [&]
        {
            auto& table = layer.atoms(PredicateKind::DERIVED);
            for (const auto [p, id] : m_unknown_derived)
                m_new_rows.push_back(table.intern(p, m_derived[p].tuple(id)).first);
        });
    // Known once published, when the growth returned.
    for (const auto atom : m_new_rows)
    {
        m_known_derived.add(atom);
        state.derived_atoms.set(atom);
    }
}

std::vector<std::uint32_t> LiftedMatcher::applicable_actions(TaskLayer& layer, const planning::StateData& state)
{
    load(layer, state, true);
    // Every schema's bindings first, back to back, each schema's in the order
    // of their objects: the joins read only this matcher's relations.
    m_bindings.clear();
    m_matches.clear();
    for (std::uint32_t s = 0; s < m_actions.size(); ++s)
    {
        auto& query = m_actions[s];
        // A positive literal over an empty relation cannot be satisfied, so the schema has no
        // match and needs neither plan nor join.
        if (std::ranges::any_of(query.positives, [](const JoinLiteral& literal) { return literal.relation->size() == 0; }))
            continue;
        const auto first = static_cast<std::uint32_t>(m_bindings.size());
        m_binding.assign(query.num_variables, unbound);
        // Counted separately because a schema without parameters appends no values to m_bindings,
        // yet its one binding is still a match.
        std::uint32_t num_bindings = 0;
        const JoinQuery join { query.positives, query.negatives, query.num_variables, layer.num_objects(), std::nullopt };
        m_joiner.run(join, query.plans.get(m_joiner, join, m_binding), m_binding,
                     [&](const std::vector<std::uint32_t>& binding)
                     {
                         m_bindings.insert(m_bindings.end(), binding.begin(), binding.end());
                         ++num_bindings;
                     });
        const auto arity = query.num_variables;
        m_order.resize(num_bindings);
        std::iota(m_order.begin(), m_order.end(), 0);
        // Taken after the join has finished, since its inserts may reallocate m_bindings.
        const auto values = std::span<const std::uint32_t>(m_bindings).subspan(first);
        // Sorts binding numbers and leaves the values in place. With arity 2 and values 3 1, 0 2,
        // 3 0 the order becomes 1, 2, 0; if first is 10, the matches start at 12, 14 and 10.
        std::ranges::sort(m_order, [&](std::uint32_t lhs, std::uint32_t rhs)
                          { return std::ranges::lexicographical_compare(values.subspan(std::size_t { lhs } * arity, arity), values.subspan(std::size_t { rhs } * arity, arity)); });
        for (const auto b : m_order)
            m_matches.push_back(Match { s, first + b * arity });
    }
    // Then their actions: up to the first that this matcher has not met, by
    // its own index; from there on made on first sight, with the task's
    // tables to this thread.
    const auto parameters = [&](const Match& match) { return std::span<const std::uint32_t>(m_bindings).subspan(match.first, m_actions[match.schema].num_variables); };
    m_matched_actions.clear();
    for (const auto& match : m_matches)
    {
        const auto known = m_known_actions.find(match.schema, parameters(match));
        // Stopping here instead of skipping keeps m_matched_actions[i] the action of m_matches[i],
        // and with it the order of the result.
        if (!known)
            break;
        m_matched_actions.push_back(*known);
    }
    if (m_matched_actions.size() < m_matches.size())
    {
        // Index of the first match without an action, fixed before the list grows. With five
        // matches and the third unknown it is 2, and the growth handles matches 2 to 4, including
        // those already known.
        const auto first_new = m_matched_actions.size();
        layer.grow(
            [&]
            {
                for (auto i = first_new; i < m_matches.size(); ++i)
                    m_matched_actions.push_back(instantiate_action(layer, m_matches[i].schema, parameters(m_matches[i])));
            });
        // Known once published, when the growth returned.
        for (auto i = first_new; i < m_matched_actions.size(); ++i)
            m_known_actions.add(m_matched_actions[i]);
    }
    std::vector<std::uint32_t> result;
    // Filtering keeps the order of the matches. Actions that are not general are accepted without
    // evaluating anything more.
    for (const auto index : m_matched_actions)
    {
        // The match decides the precondition's atoms; numbers are left.
        if (!m_flat_actions[flat_position(layer, index)].general || is_applicable(layer, layer.action(index), state))
            result.push_back(index);
    }
    return result;
}

std::uint32_t LiftedMatcher::flat_position(const TaskLayer& layer, std::uint32_t action)
{
    // Grows to at least twice the size to keep resizes rare: with 4 entries, action 4 gives 8 and
    // action 10 gives 11. New entries start as not_compiled.
    if (action >= m_flat_position_of_action.size())
        m_flat_position_of_action.resize(std::max<std::size_t>(action + 1, 2 * m_flat_position_of_action.size()), not_compiled);
    // The reference is taken after the resize, which could otherwise invalidate it.
    auto& position = m_flat_position_of_action[action];
    // An action is compiled once; later calls return the stored position.
    if (position == not_compiled)
        position = m_flat_actions.add(layer, action, FlatActions::Decided::ATOMS, nullptr);
    return position;
}
}
