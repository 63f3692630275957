#include "core/formalism_export.hpp"
#include "core/instantiate.hpp"
#include "core/search_core.hpp"
#include "core/semi_naive.hpp"

#include <algorithm>
#include <deque>
#include <numeric>
#include <optional>
#include <span>

namespace qel::core
{
namespace
{
constexpr int fluent = static_cast<int>(PredicateKind::FLUENT);

/// The delete relaxation of a task as a Datalog program. Its relations are
/// the reached fluent and derived atoms, one per predicate, and one per action
/// schema holding the reachable bindings of the parameters. Its rules: an
/// action's precondition yields the action's binding; an action's binding and
/// an effect's condition yield the atoms the effect adds; an axiom's body
/// yields its head. Positive literals are joined; negative static literals
/// are tested exactly; other negative literals and numeric comparisons are
/// ignored.
class RelaxedProgram
{
public:
    explicit RelaxedProgram(const TaskLayer& layer) : m_layer(layer)
    {
        const auto& domain = layer.domain();
        for (const auto& predicate : domain.predicates[fluent])
            add_relation(predicate.arity);
        m_first_derived = static_cast<std::uint32_t>(m_relations.size());
        for (std::uint32_t p = 0; p < layer.num_predicates(PredicateKind::DERIVED); ++p)
            add_relation(layer.predicate(PredicateRef { PredicateKind::DERIVED, p }).arity);
        m_first_action = static_cast<std::uint32_t>(m_relations.size());
        for (const auto& schema : domain.actions)
            add_relation(schema.arity);

        const auto& fluent_atoms = layer.atoms(PredicateKind::FLUENT);
        const auto& initial = layer.initial_state().fluent_atoms;
        for (auto atom = initial.find_first(); atom != planning::Bitset::npos; atom = initial.find_next(atom))
        {
            const auto& row = fluent_atoms.row(static_cast<std::uint32_t>(atom));
            m_relations[row.symbol]->add(row.objects);
        }

        for (std::uint32_t s = 0; s < domain.actions.size(); ++s)
            add_action_rules(s);
        m_axiom_bindings.resize(layer.axioms().size());
        m_num_axiom_bindings.resize(layer.axioms().size());
        for (std::uint32_t a = 0; a < layer.axioms().size(); ++a)
        {
            const auto& axiom = *layer.axioms()[a];
            add_rule(static_cast<std::uint32_t>(axiom.variable_names.size()), axiom.body);
            m_heads.back().push_back(Head { m_first_derived + axiom.head, axiom.head_terms });
            m_axiom_of_rule.back() = a;
        }
    }

    void run()
    {
        std::vector<Relation*> relations;
        for (const auto& relation : m_relations)
            relations.push_back(relation.get());
        SemiNaive().run(m_rules, relations, m_layer.num_objects(),
                        [&](std::uint32_t rule, const std::vector<std::uint32_t>& binding, NewTuples& new_tuples)
                        {
                            if (const auto axiom = m_axiom_of_rule[rule])
                            {
                                m_axiom_bindings[*axiom].insert(m_axiom_bindings[*axiom].end(), binding.begin(), binding.end());
                                ++m_num_axiom_bindings[*axiom];
                            }
                            for (const auto& head : m_heads[rule])
                                new_tuples.add(head.relation, head.terms, binding);
                        });
    }

    const Relation& action_relation(std::uint32_t schema) const { return *m_relations[m_first_action + schema]; }
    /// The reached atoms of a fluent or derived predicate.
    const Relation& atom_relation(PredicateKind kind, std::uint32_t predicate) const
    {
        return *m_relations[(kind == PredicateKind::FLUENT ? 0 : m_first_derived) + predicate];
    }
    /// The bindings of the axiom's variables under which its body holds, back to back.
    const std::vector<std::uint32_t>& axiom_bindings(std::uint32_t axiom) const { return m_axiom_bindings[axiom]; }
    std::uint32_t num_axiom_bindings(std::uint32_t axiom) const { return m_num_axiom_bindings[axiom]; }

private:
    struct Head
    {
        std::uint32_t relation;
        std::span<const TermRef> terms;
    };

    void add_relation(std::uint32_t arity) { m_relations.push_back(std::make_unique<Relation>(arity)); }

    SemiNaiveRule& add_rule(std::uint32_t num_variables, const ConditionSchema& condition)
    {
        auto& rule = m_rules.emplace_back();
        m_heads.emplace_back();
        m_axiom_of_rule.emplace_back();
        rule.num_variables = num_variables;
        rule.start.assign(num_variables, unbound);
        for (const auto& literal : condition.literals)
        {
            const auto kind = literal.atom.predicate.kind;
            const auto index = literal.atom.predicate.index;
            if (kind == PredicateKind::STATIC)
            {
                (literal.positive ? rule.positives : rule.negatives).push_back(JoinLiteral { &m_layer.static_relation(index), literal.atom.terms });
                if (literal.positive)
                    rule.grown.emplace_back();
            }
            else if (literal.positive)
            {
                const auto relation = (kind == PredicateKind::FLUENT ? 0 : m_first_derived) + index;
                rule.positives.push_back(JoinLiteral { m_relations[relation].get(), literal.atom.terms });
                rule.grown.emplace_back(relation);
            }
        }
        return rule;
    }

    /// The rule of the action's precondition and one rule per effect that adds atoms.
    void add_action_rules(std::uint32_t s)
    {
        const auto& schema = m_layer.domain().actions[s];
        auto& parameters = m_parameter_terms.emplace_back();
        for (std::uint32_t v = 0; v < schema.arity; ++v)
            parameters.push_back(TermRef { v, true });
        add_rule(schema.arity, schema.precondition);
        m_heads.back().push_back(Head { m_first_action + s, parameters });
        for (const auto& effect : schema.effects)
        {
            if (std::ranges::none_of(effect.literals, &LiteralSchema::positive))
                continue;
            const auto num_variables = effect.variables.empty() ? schema.arity : effect.variables.back() + 1;
            auto& rule = add_rule(num_variables, effect.condition);
            // Variables of sibling effects are not this effect's: fixed, so
            // that they do not multiply its bindings.
            for (std::uint32_t v = schema.arity; v < num_variables; ++v)
                if (std::ranges::find(effect.variables, v) == effect.variables.end())
                    rule.start[v] = 0;
            rule.positives.insert(rule.positives.begin(), JoinLiteral { m_relations[m_first_action + s].get(), parameters });
            rule.grown.insert(rule.grown.begin(), m_first_action + s);
            for (const auto& literal : effect.literals)
                if (literal.positive)
                    m_heads.back().push_back(Head { literal.atom.predicate.index, literal.atom.terms });
        }
    }

    const TaskLayer& m_layer;
    std::vector<std::unique_ptr<Relation>> m_relations;
    std::uint32_t m_first_derived = 0;
    std::uint32_t m_first_action = 0;
    std::vector<SemiNaiveRule> m_rules;
    std::vector<std::vector<Head>> m_heads;                    ///< per rule
    std::vector<std::optional<std::uint32_t>> m_axiom_of_rule;  ///< per rule
    std::deque<std::vector<TermRef>> m_parameter_terms;        ///< per action schema; never moves
    std::vector<std::vector<std::uint32_t>> m_axiom_bindings;
    std::vector<std::uint32_t> m_num_axiom_bindings;
};

/// The numbers of the `stride`-long rows of `values`, in lexicographic order of the rows.
std::vector<std::uint32_t> sorted_rows(std::span<const std::uint32_t> values, std::uint32_t num_rows, std::uint32_t stride)
{
    std::vector<std::uint32_t> order(num_rows);
    std::iota(order.begin(), order.end(), 0);
    std::ranges::sort(order, [&](std::uint32_t lhs, std::uint32_t rhs)
                      { return std::ranges::lexicographical_compare(values.subspan(std::size_t { lhs } * stride, stride), values.subspan(std::size_t { rhs } * stride, stride)); });
    return order;
}

/// `ground` with the task's tables to this thread.
void ground_alone(TaskLayer& layer)
{
    if (layer.grounding())
        return;
    RelaxedProgram program(layer);
    program.run();

    // Actions and axioms in the order of their schemas and, within one, of their objects.
    Grounding grounding;
    const auto& domain = layer.domain();
    for (std::uint32_t s = 0; s < domain.actions.size(); ++s)
    {
        const auto& relation = program.action_relation(s);
        std::vector<std::uint32_t> values;
        for (std::uint32_t id = 0; id < relation.size(); ++id)
            values.insert(values.end(), relation.tuple(id).begin(), relation.tuple(id).end());
        for (const auto row : sorted_rows(values, relation.size(), relation.arity()))
            grounding.actions.push_back(instantiate_action(layer, s, std::span(values).subspan(std::size_t { row } * relation.arity(), relation.arity())));
    }
    grounding.axioms_by_stratum.resize(layer.axiom_strata().size());
    for (std::uint32_t a = 0; a < layer.axioms().size(); ++a)
    {
        const auto& values = program.axiom_bindings(a);
        const auto stride = static_cast<std::uint32_t>(layer.axioms()[a]->variable_names.size());
        for (const auto row : sorted_rows(values, program.num_axiom_bindings(a), stride))
        {
            const auto ground_axiom = instantiate_axiom(layer, a, std::span(values).subspan(std::size_t { row } * stride, stride));
            grounding.axioms.push_back(ground_axiom);
            grounding.axioms_by_stratum[layer.axiom_stratum(a)].push_back(ground_axiom);
        }
    }
    for (std::size_t kind = 0; kind < num_predicate_kinds; ++kind)
        grounding.num_atoms[kind] = layer.atoms(static_cast<PredicateKind>(kind)).size();

    // Instantiating effects and axioms interned atoms that no state reaches;
    // the compiled actions leave out the effects that need them.
    const auto reached = [&](PredicateKind kind)
    {
        planning::Bitset atoms;
        const auto& table = layer.atoms(kind);
        for (std::uint32_t atom = 0; atom < table.size(); ++atom)
            if (program.atom_relation(kind, table.row(atom).symbol).contains(table.row(atom).objects))
                atoms.set(atom);
        return atoms;
    };
    const auto reached_fluent = reached(PredicateKind::FLUENT);
    const auto reached_derived = reached(PredicateKind::DERIVED);
    const FlatActions::Reachable reachable { reached_fluent, reached_derived };
    std::vector<std::span<const std::uint32_t>> positive_atoms;
    for (const auto action : grounding.actions)
    {
        grounding.flat_actions.add(layer, action, FlatActions::Decided::POSITIVE_FLUENT, &reachable);
        positive_atoms.emplace_back(layer.action(action).precondition.positive[fluent]);
    }
    std::vector<std::uint32_t> predicate_of_atom;
    for (std::uint32_t atom = 0; atom < layer.atoms(PredicateKind::FLUENT).size(); ++atom)
        predicate_of_atom.push_back(layer.atoms(PredicateKind::FLUENT).row(atom).symbol);
    grounding.applicability = ApplicabilityIndex(positive_atoms, layer.initial_state().fluent_atoms.get_words(), predicate_of_atom);
    grounding.flat_axioms = FlatAxioms::compile(layer, grounding.axioms_by_stratum);
    layer.set_grounding(std::move(grounding));
    layer.records().publish_ground_task(layer);
}
}

void ground(TaskLayer& layer)
{
    layer.grow([&] { ground_alone(layer); });
}
}
