#include "core/formalism_export.hpp"
#include "core/instantiate.hpp"
#include "core/search_core.hpp"
#include "core/semi_naive.hpp"

#include <algorithm>
#include <chrono>
#include <deque>
#include <numeric>
#include <optional>
#include <span>
#include <utility>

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
///
/// The program reads of the task only what never changes (the domain, the
/// axioms, the initial state's rows) and joins over copies of the static
/// relations of its own: it runs without the task's lock, and nothing that
/// another user of the task does meanwhile touches what it reads.
class RelaxedProgram
{
public:
    explicit RelaxedProgram(const TaskLayer& layer) : m_layer(layer)
    {
        const auto& domain = layer.domain();
        m_static_relations.resize(domain.predicates[static_cast<int>(PredicateKind::STATIC)].size());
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

    /// Evaluates the program to its fixpoint, ticking `poll` at each step
    /// of its joins and each tuple found; what the poll's check throws ends
    /// the evaluation and passes on, and the program is then discarded.
    void run(zub::StopPoll& poll)
    {
        std::vector<Relation*> relations;
        for (const auto& relation : m_relations)
            relations.push_back(relation.get());
        SemiNaive().run(
            m_rules, relations, m_layer.num_objects(),
            [&](std::uint32_t rule, const std::vector<std::uint32_t>& binding, NewTuples& new_tuples)
            {
                if (const auto axiom = m_axiom_of_rule[rule])
                {
                    m_axiom_bindings[*axiom].insert(m_axiom_bindings[*axiom].end(), binding.begin(), binding.end());
                    ++m_num_axiom_bindings[*axiom];
                }
                for (const auto& head : m_heads[rule])
                    new_tuples.add(head.relation, head.terms, binding);
            },
            [&] { poll.tick(); });
    }

    const Relation& action_relation(std::uint32_t schema) const { return *m_relations[m_first_action + schema]; }
    /// The reached atoms of a fluent or derived predicate.
    const Relation& atom_relation(PredicateKind kind, std::uint32_t predicate) const
    {
        return *m_relations[(kind == PredicateKind::FLUENT ? 0 : m_first_derived) + predicate];
    }
    /// The number of reached atoms of the fluent or of the derived predicates.
    std::uint64_t num_reached_atoms(PredicateKind kind) const
    {
        std::uint64_t count = 0;
        for (std::uint32_t p = 0; p < m_layer.num_predicates(kind); ++p)
            count += atom_relation(kind, p).size();
        return count;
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

    /// The program's copy of the true atoms of a static predicate, made on first use.
    const Relation& static_relation(std::uint32_t predicate)
    {
        auto& copy = m_static_relations[predicate];
        if (!copy)
            copy = std::make_unique<Relation>(m_layer.static_relation(predicate).copy_of_tuples());
        return *copy;
    }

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
                (literal.positive ? rule.positives : rule.negatives).push_back(JoinLiteral { &static_relation(index), literal.atom.terms });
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
    std::vector<std::unique_ptr<Relation>> m_static_relations;  ///< by static predicate, where a rule reads it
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

/// The numbers of the `stride`-long rows of `values`, in lexicographic order
/// of the rows (which differ): blocks sorted alone, then merged pairwise,
/// `poll` polled after each block and each merge. Faster than one sort of
/// the whole, whose comparisons would each have to tick.
std::vector<std::uint32_t> sorted_rows(std::span<const std::uint32_t> values, std::uint32_t num_rows, std::uint32_t stride, zub::StopPoll& poll)
{
    constexpr std::size_t block = std::size_t { 1 } << 15;
    std::vector<std::uint32_t> order(num_rows);
    std::iota(order.begin(), order.end(), 0);
    const auto less = [&](std::uint32_t lhs, std::uint32_t rhs)
    { return std::ranges::lexicographical_compare(values.subspan(std::size_t { lhs } * stride, stride), values.subspan(std::size_t { rhs } * stride, stride)); };
    const auto at = [&](std::size_t position) { return order.begin() + static_cast<std::ptrdiff_t>(std::min<std::size_t>(position, num_rows)); };
    for (std::size_t first = 0; first < num_rows; first += block)
    {
        std::sort(at(first), at(first + block), less);
        poll.poll();
    }
    for (std::size_t width = block; width < num_rows; width *= 2)
        for (std::size_t first = 0; first + width < num_rows; first += 2 * width)
        {
            std::inplace_merge(at(first), at(first + width), at(first + 2 * width), less);
            poll.poll();
        }
    return order;
}

/// The reachable bindings of one action or axiom schema, back to back (the
/// program's, which it keeps as they are), and the order in which grounding
/// instantiates them.
struct SchemaBindings
{
    bool is_axiom = false;
    std::uint32_t schema = 0;
    std::uint32_t stride = 0;
    std::span<const std::uint32_t> values;
    std::vector<std::uint32_t> order;

    std::span<const std::uint32_t> binding(std::size_t position) const { return values.subspan(std::size_t { order[position] } * stride, stride); }
};

/// What the program reached, to be instantiated: the action schemas, then
/// the axioms, each in the order of its objects. Polls `poll` as it sorts.
std::vector<SchemaBindings> reached_bindings(const TaskLayer& layer, const RelaxedProgram& program, zub::StopPoll& poll)
{
    std::vector<SchemaBindings> result;
    for (std::uint32_t s = 0; s < layer.domain().actions.size(); ++s)
    {
        const auto& relation = program.action_relation(s);
        result.push_back(SchemaBindings { false, s, relation.arity(), relation.tuples(), sorted_rows(relation.tuples(), relation.size(), relation.arity(), poll) });
    }
    for (std::uint32_t a = 0; a < layer.axioms().size(); ++a)
    {
        const auto stride = static_cast<std::uint32_t>(layer.axioms()[a]->variable_names.size());
        const auto& values = program.axiom_bindings(a);
        result.push_back(SchemaBindings { true, a, stride, values, sorted_rows(values, program.num_axiom_bindings(a), stride, poll) });
    }
    return result;
}

/// About the ground effects that instantiating an action schema's reachable
/// `bindings` adds. Effects that actions share are stored once, and an
/// effect of atoms alone (no numbers, no `forall`) is the same for the
/// bindings that agree on the parameters it names: it counts the
/// combinations of those parameters' objects among the bindings, or the
/// bindings where they are fewer. Any other effect counts one per binding.
std::uint64_t expected_effects(const ActionSchema& schema, const Relation& bindings)
{
    std::uint64_t count = 0;
    std::vector<bool> named(schema.arity);
    const auto name_terms = [&](const std::vector<LiteralSchema>& literals)
    {
        for (const auto& literal : literals)
            for (const auto& term : literal.atom.terms)
                if (term.is_variable && term.value < schema.arity)
                    named[term.value] = true;
    };
    for (const auto& effect : schema.effects)
    {
        double combinations = bindings.size();
        if (effect.variables.empty() && effect.numeric_effects.empty() && !effect.auxiliary_effect && effect.condition.numeric_constraints.empty())
        {
            named.assign(schema.arity, false);
            name_terms(effect.literals);
            name_terms(effect.condition.literals);
            combinations = 1;
            for (std::uint32_t v = 0; v < schema.arity; ++v)
                if (named[v])
                    combinations *= bindings.num_distinct(v);
        }
        count += static_cast<std::uint64_t>(std::min<double>(combinations, bindings.size()));
    }
    return count;
}

/// What instantiating `reached` adds to the task, about: its actions and
/// axioms, their effects (see `expected_effects`), and the atoms that the
/// program reached and the task lacks, not those that only effects and
/// conditions name.
ExpectedGrowth expected_growth(const TaskLayer& layer, const RelaxedProgram& program, const std::vector<SchemaBindings>& reached)
{
    ExpectedGrowth growth;
    for (const auto& bindings : reached)
    {
        if (bindings.is_axiom)
            growth.axioms += bindings.order.size();
        else
        {
            growth.actions += bindings.order.size();
            growth.effects += expected_effects(layer.domain().actions[bindings.schema], program.action_relation(bindings.schema));
        }
    }
    const auto missing = [&](PredicateKind kind)
    {
        const auto known = layer.atoms(kind).size();
        const auto num_reached = program.num_reached_atoms(kind);
        return num_reached > known ? num_reached - known : 0;
    };
    growth.fluent_atoms = missing(PredicateKind::FLUENT);
    growth.derived_atoms = missing(PredicateKind::DERIVED);
    return growth;
}

using Clock = std::chrono::steady_clock;

/// How long a batch of instantiations holds the task's tables before they are
/// published; publishing what the batch made takes about twice as long again.
constexpr std::chrono::milliseconds batch_time { 10 };

/// Runs `instantiate_next()`, which grows the task's tables by one action or
/// axiom and returns false once none is left, until none is left: in
/// batches of about `batch_time`, each with the tables to this thread and
/// published when it ends. The stop check runs between batches, where this
/// thread holds no lock of the task and no reference into its tables, so
/// that a handler that it runs may ground, search or read the task. Returns
/// false, with the rest left undone, where a batch finds the task grounded
/// (by a grounding that the check ran, or by another thread).
template<typename InstantiateNext>
bool instantiate_in_batches(TaskLayer& layer, zub::StopPoll& poll, InstantiateNext&& instantiate_next)
{
    bool left = true;
    bool grounded = false;
    while (left)
    {
        layer.grow(
            [&]
            {
                grounded = layer.grounding().has_value();
                if (grounded)
                    return;
                const auto end = Clock::now() + batch_time;
                while ((left = instantiate_next()) && Clock::now() < end)
                {
                }
            });
        if (grounded)
            return false;
        poll.poll();
    }
    return true;
}

/// The fluent and the derived atoms among the grounding's that the program
/// reached. Instantiating effects and axioms interned atoms that no state
/// reaches; the compiled actions leave out the effects that need them.
struct ReachedAtoms
{
    planning::Bitset fluent;
    planning::Bitset derived;
};

/// Sets the grounding's numbers of atoms to the task's, and gives the atoms
/// among them that the program reached. Ticks `poll` per atom.
ReachedAtoms reached_atoms(const TaskLayer& layer, const RelaxedProgram& program, Grounding& grounding, zub::StopPoll& poll)
{
    for (std::size_t kind = 0; kind < num_predicate_kinds; ++kind)
        grounding.num_atoms[kind] = layer.atoms(static_cast<PredicateKind>(kind)).size();
    const auto reached = [&](PredicateKind kind)
    {
        planning::Bitset atoms;
        const auto& table = layer.atoms(kind);
        for (std::uint32_t atom = 0; atom < grounding.num_atoms[static_cast<int>(kind)]; ++atom)
        {
            poll.tick();
            if (program.atom_relation(kind, table.row(atom).symbol).contains(table.row(atom).objects))
                atoms.set(atom);
        }
        return atoms;
    };
    return { reached(PredicateKind::FLUENT), reached(PredicateKind::DERIVED) };
}

/// The compiled forms of the grounding's actions and axioms for successor
/// generation. They read the task's published rows, actions and axioms,
/// which never change, and are made without the task's lock, as the program
/// ran; what the poll's check throws leaves them unmade.
void compile(const TaskLayer& layer, const ReachedAtoms& reached, Grounding& grounding, zub::StopPoll& poll)
{
    // The index first: the lists that it is built from are gone before the
    // compiled actions grow.
    {
        std::vector<std::span<const std::uint32_t>> positive_atoms;
        positive_atoms.reserve(grounding.actions.size());
        for (const auto action : grounding.actions)
        {
            poll.tick();
            positive_atoms.emplace_back(layer.action(action).precondition.positive[fluent]);
        }
        std::vector<std::uint32_t> predicate_of_atom;
        const auto& fluent_atoms = layer.atoms(PredicateKind::FLUENT);
        for (std::uint32_t atom = 0; atom < grounding.num_atoms[fluent]; ++atom)
        {
            poll.tick();
            predicate_of_atom.push_back(fluent_atoms.row(atom).symbol);
        }
        grounding.applicability = ApplicabilityIndex(positive_atoms, layer.initial_state().fluent_atoms.get_words(), predicate_of_atom, poll);
    }
    const FlatActions::Reachable reachable { reached.fluent, reached.derived };
    for (const auto action : grounding.actions)
    {
        poll.tick();
        grounding.flat_actions.add(layer, action, FlatActions::Decided::POSITIVE_FLUENT, &reachable);
    }
    grounding.flat_axioms = FlatAxioms::compile(layer, grounding.axioms_by_stratum, poll);
}
}

/// Relaxed reachability, then the instantiation of what it reaches, then the
/// compiled forms for successor generation, set on the task at the end. Only
/// the instantiation changes the task; it grows the tables by whole rows,
/// actions and axioms, so that a grounding that the check stops or a failed
/// allocation cuts leaves actions, axioms and atoms that a grounding made
/// again finds in the same order, and nothing else.
void ground(TaskLayer& layer, const zub::StopCheck& stop)
{
    bool grounded = false;
    layer.grow([&] { grounded = layer.grounding().has_value(); });
    if (grounded)
        return;
    zub::StopPoll poll(stop);
    std::optional<RelaxedProgram> program(std::in_place, layer);
    program->run(poll);

    auto reached = reached_bindings(layer, *program, poll);
    // Room for all that the instantiation adds, made at once: a table that
    // grows by rehashing stops the instantiation for as long as it takes,
    // with no poll (a second at a million actions).
    layer.grow([&] { layer.reserve(expected_growth(layer, *program, reached)); });
    Grounding grounding;
    grounding.axioms_by_stratum.resize(layer.axiom_strata().size());
    std::size_t schema = 0;
    std::size_t position = 0;
    const auto instantiate_next = [&]
    {
        while (schema < reached.size() && position == reached[schema].order.size())
        {
            ++schema;
            position = 0;
        }
        if (schema == reached.size())
            return false;
        const auto& bindings = reached[schema];
        if (!bindings.is_axiom)
            grounding.actions.push_back(instantiate_action(layer, bindings.schema, bindings.binding(position)));
        else
        {
            const auto ground_axiom = instantiate_axiom(layer, bindings.schema, bindings.binding(position));
            grounding.axioms.push_back(ground_axiom);
            grounding.axioms_by_stratum[layer.axiom_stratum(bindings.schema)].push_back(ground_axiom);
        }
        ++position;
        return true;
    };
    if (!instantiate_in_batches(layer, poll, instantiate_next))
        return;
    reached = {};
    // The program's relations hold every binding that was instantiated:
    // compiling, whose lists grow with the actions, runs without them.
    const auto reachable = reached_atoms(layer, *program, grounding, poll);
    program.reset();

    compile(layer, reachable, grounding, poll);

    // One step that runs to its end: a ground task sees the grounding and its
    // record whole, or neither. The record comes first, as setting the
    // grounding cannot fail.
    layer.grow(
        [&]
        {
            if (layer.grounding())
                return;
            layer.records().publish_ground_task(layer, grounding);
            layer.set_grounding(std::move(grounding));
        });
}
}
