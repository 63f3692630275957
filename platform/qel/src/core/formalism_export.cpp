// The task's objects, initial values, goal and metric, and its ground atoms,
// actions and axioms as grounding finds them, in the formalism repository.
#include "core/formalism_export.hpp"
#include "core/formalism_export_records.hpp"

#include "core/instantiate.hpp"
#include "core/task_layer.hpp"

#include <cmath>
#include <fmt/format.h>
#include <stdexcept>

namespace qel::core
{
using namespace formalism_export_detail;
namespace fp = qel::formalism::planning;
using L = LiftedTag;
using G = GroundTag;

namespace
{
// Gives the callback that the export helpers take for function terms. It casts the task's term
// number straight to a repository index with no lookup, which holds because `publish` gives each
// term record the number it has in the task.
auto ground_term_of()
{
    return [](const GroundExpression& expression, Data<FunctionExpression<G>>& result)
    {
        switch (expression.function_kind)
        {
            case FunctionKind::STATIC: result.value = Index<FunctionTerm<G, StaticTag>>(expression.function_term); break;
            case FunctionKind::FLUENT: result.value = Index<FunctionTerm<G, FluentTag>>(expression.function_term); break;
            case FunctionKind::AUXILIARY: result.value = Index<FunctionTerm<G, AuxiliaryTag>>(expression.function_term); break;
        }
    };
}

// Turns fluent atom numbers into facts, in the order given. Each atom has its own variable of the
// same number, so atoms {3, 7} become the facts 3=1 and 7=1.
std::vector<Data<FDRFact<FluentTag>>> facts(const std::vector<std::uint32_t>& atoms)
{
    std::vector<Data<FDRFact<FluentTag>>> result;
    for (const auto atom : atoms)
    {
        Data<FDRFact<FluentTag>> fact;
        fact.fdr_variable = Index<FDRVariable<FluentTag>>(atom);
        // The value is 1 for negative conditions and deletes too. Which of them is meant shows
        // only in the field that the caller stores the facts in.
        fact.value = 1;
        result.push_back(fact);
    }
    return result;
}

// Interns one literal per atom, the positive ones first. The atoms are named by number only, so
// their own records have to come from `publish`.
template<typename S>
std::vector<Index<Literal<G, S>>> ground_literals(Repository& repository, const std::vector<std::uint32_t>& positive, const std::vector<std::uint32_t>& negative)
{
    std::vector<Index<Literal<G, S>>> result;
    // Looping over addresses lets the polarity below be read from which list is being walked, even
    // where both lists hold the same atoms.
    for (const auto* atoms : { &positive, &negative })
    {
        for (const auto atom : *atoms)
        {
            Data<Literal<G, S>> literal;
            literal.atom = Index<Atom<G, S>>(atom);
            literal.polarity = atoms == &positive;
            result.push_back(intern(repository, std::move(literal)));
        }
    }
    return result;
}

// The lists are indexed by predicate kind: 0 static, 1 fluent, 2 derived. Static and derived atoms
// become literals, fluent ones facts. With positive[1] = {4} and negative[2] = {0}, the record
// gets the positive fact 4=1 and a negative literal of derived atom 0.
Index<ConjunctiveCondition<G>> ground_condition(Repository& repository, const GroundCondition& condition)
{
    Data<ConjunctiveCondition<G>> record;
    record.static_literals = to_vector(ground_literals<StaticTag>(repository, condition.positive[0], condition.negative[0]));
    record.derived_literals = to_vector(ground_literals<DerivedTag>(repository, condition.positive[2], condition.negative[2]));
    record.positive_fdr_facts = to_vector(facts(condition.positive[1]));
    record.negative_fdr_facts = to_vector(facts(condition.negative[1]));
    std::vector<Data<BooleanOperator<G>>> constraints;
    for (const auto& constraint : condition.numeric_constraints)
        constraints.push_back(export_constraint<G>(repository, constraint.op, constraint.lhs, constraint.rhs, ground_term_of()));
    record.numeric_constraints = to_vector(constraints);
    return intern(repository, std::move(record));
}

// Builds two nested records: the changes themselves, and a conditional record that pairs them with
// their condition. The inner record is interned first because the outer one holds its index.
Index<ConditionalEffect<G>> ground_effect(Repository& repository, const GroundConditionalEffect& effect)
{
    Data<ConjunctiveEffect<G>> record;
    record.add_fdr_facts = to_vector(facts(effect.add));
    record.delete_fdr_facts = to_vector(facts(effect.remove));
    std::vector<Data<NumericEffectOperator<G, FluentTag>>> numeric;
    for (const auto& numeric_effect : effect.numeric_effects)
        numeric.push_back(export_numeric_effect<G, FluentTag>(repository, numeric_effect.op, Index<FunctionTerm<G, FluentTag>>(numeric_effect.function_term), numeric_effect.value, ground_term_of()));
    record.numeric_effects = to_vector(numeric);
    // The field stays unset for an effect that does not touch the auxiliary function, so readers
    // can tell this from a change by zero.
    if (effect.auxiliary_effect)
        record.auxiliary_numeric_effect = export_numeric_effect<G, AuxiliaryTag>(
            repository, effect.auxiliary_effect->op, Index<FunctionTerm<G, AuxiliaryTag>>(effect.auxiliary_effect->function_term), effect.auxiliary_effect->value, ground_term_of());
    Data<ConditionalEffect<G>> conditional;
    conditional.condition = ground_condition(repository, effect.condition);
    conditional.effect = intern(repository, std::move(record));
    return intern(repository, std::move(conditional));
}

// A value's position is its term number, and terms without a value get no record. From {2, NaN, 5}
// come records for terms 0 and 2, so the result can be shorter than the input and its positions
// are not term numbers.
template<typename S>
std::vector<Index<FunctionTermValue<G, S>>> function_values(Repository& repository, const std::vector<double>& values)
{
    std::vector<Index<FunctionTermValue<G, S>>> result;
    for (std::uint32_t term = 0; term < values.size(); ++term)
    {
        // Only NaN differs from itself; it marks a term that has no value.
        if (values[term] != values[term])
            continue;
        Data<FunctionTermValue<G, S>> value;
        value.function_term = Index<FunctionTerm<G, S>>(term);
        value.value = values[term];
        result.push_back(intern(repository, std::move(value)));
    }
    return result;
}

// Guards the rule this code rests on: a task's number can be cast to a repository index. A record
// that lands on another number would make later facts, literals and terms point to the wrong
// thing, so this throws at once.
template<typename X>
void expect_aligned(Index<X> index, std::uint32_t expected)
{
    if (index.value != expected)
        throw std::logic_error("formalism records out of step with the task");
}

/// Task layers of one domain number their relation-binding rows from separate
/// ranges of 2^24 rows, so that a (relation, row) pair, such as an action
/// binding in an edge label, names one task's row only. The ranges repeat after
/// 128 tasks, which leaves every task at least 2^31 rows of a relation.
std::uint32_t first_binding_row(const Domain& domain)
{
    constexpr std::uint32_t ranges = 128;
    // The first task starts at row 0, the second at 16777216, the 128th at 127 * 2^24 =
    // 2130706432, and the next one at 0 again. Relaxed order is enough, since tasks only need
    // distinct counts and no other data is handed over through the counter.
    return (domain.num_task_layers.fetch_add(1, std::memory_order_relaxed) % ranges) << 24;
}
}

// The order matters: objects, derived predicates and lifted axioms come first because `publish`
// refers to them by number, and the task record comes last because it holds indexes of all that
// was interned before it.
TaskRecords::TaskRecords(TaskLayer& layer)
{
    const auto& domain = layer.domain();
    const auto& problem = layer.problem();
    m_repository = std::make_shared<Repository>(layer.identity(), domain.records.repository, first_binding_row(domain));
    auto& repository = *m_repository;
    std::vector<Index<ObjectSymbol>> objects;
    // The domain's constants take the first object numbers and already have records in the
    // domain's layer. With 3 constants and 5 objects, only objects 3 and 4 are written here.
    for (auto object = static_cast<std::uint32_t>(domain.constants.size()); object < problem.objects.size(); ++object)
    {
        Data<ObjectSymbol> record;
        record.name = problem.objects[object];
        objects.push_back(intern(repository, std::move(record)));
        expect_aligned(objects.back(), object);
    }
    // The task's own derived predicates and axioms (of a quantified goal).
    const auto derived = export_derived_predicates(domain, repository, problem.derived_predicates);
    // The task's derived predicates are numbered on from the domain's: after 2 in the domain, the
    // task's first must get number 2.
    for (std::uint32_t i = 0; i < derived.size(); ++i)
        expect_aligned(derived[i], static_cast<std::uint32_t>(domain.predicates[2].size() + i));
    // Has to be filled before the first `publish`, which looks up a ground axiom's schema by its
    // position here, the domain's axioms first.
    m_axioms = domain.records.axioms;
    const auto task_axioms = export_axioms(domain, repository, problem.axioms);
    m_axioms.insert(m_axioms.end(), task_axioms.begin(), task_axioms.end());
    // Gives records to the atoms and function terms that the layer already holds, before the
    // initial state and goal below name them by number.
    publish(layer);

    Data<fp::Task<L>> task;
    task.derived_predicates = to_vector(derived);
    task.name = problem.name;
    task.domain = domain.records.domain;
    task.objects = to_vector(objects);
    std::vector<Index<Atom<G, StaticTag>>> statics;
    // Walks the set bits; a bit's position is the atom's number. An empty set yields npos at once
    // and leaves the list empty.
    for (auto atom = layer.static_atoms().find_first(); atom != qel::planning::Bitset::npos; atom = layer.static_atoms().find_next(atom))
        statics.push_back(Index<Atom<G, StaticTag>>(static_cast<std::uint32_t>(atom)));
    std::vector<Index<Atom<G, FluentTag>>> fluents;
    const auto& initial = layer.initial_state();
    for (auto atom = initial.fluent_atoms.find_first(); atom != qel::planning::Bitset::npos; atom = initial.fluent_atoms.find_next(atom))
        fluents.push_back(Index<Atom<G, FluentTag>>(static_cast<std::uint32_t>(atom)));
    task.static_ground_atoms = to_vector(statics);
    task.fluent_ground_atoms = to_vector(fluents);
    std::vector<double> static_values;
    for (std::uint32_t term = 0; term < layer.function_terms(FunctionKind::STATIC).size(); ++term)
        static_values.push_back(layer.static_value(term));
    task.static_ground_function_term_values = to_vector(function_values<StaticTag>(repository, static_values));
    task.fluent_ground_function_term_values = to_vector(function_values<FluentTag>(repository, initial.fluent_values));
    // The NaN test is needed for `front()`: `function_values` drops NaN and would return an empty
    // vector. The single value passed sits at position 0, so it is recorded for auxiliary term 0.
    if (layer.function_terms(FunctionKind::AUXILIARY).size() > 0 && !std::isnan(layer.initial_auxiliary_value()))
        task.auxiliary_ground_function_term_value = function_values<AuxiliaryTag>(repository, { layer.initial_auxiliary_value() }).front();
    task.goal = ground_condition(repository, layer.goal());
    // Ground conditions hold fluent facts only; the goal's fluent literals are kept as literals too.
    ground_literals<FluentTag>(repository, layer.goal().positive[1], layer.goal().negative[1]);
    if (problem.metric)
    {
        Data<fp::Metric> metric;
        metric.optimization_direction = problem.metric->direction;
        // The metric is read once, from the initial state: its terms are ground.
        TaskLayer& writable = layer;
        // Grounding takes the layer as writable and may add function terms to it. The empty list
        // is the binding, as a metric has no parameters to replace.
        metric.function_expression = export_expression<G>(repository, ground_expression(writable, problem.metric->expression, {}), ground_term_of());
        task.metric = intern(repository, std::move(metric));
        // Gives records to function terms that grounding the metric may have added. The expression
        // already names them by the numbers they receive here.
        publish(layer);
    }
    task.axioms = to_vector(task_axioms);
    m_lifted_task = intern(repository, std::move(task));
}

// Each loop resumes at a stored count and runs up to the layer's present size, so a call with
// nothing new does nothing. Atoms and function terms go before actions and axioms, whose
// conditions and effects name them by number. A count moves on only after its row is complete,
// which is what lets a call after a throw continue at the same row.
void TaskRecords::publish(const TaskLayer& layer)
{
    auto& repository = *m_repository;
    // The tag is passed only for its type, which picks the record type, while `kind` picks the
    // task's table. The two must name the same kind in each call below.
    const auto publish_atoms = [&](auto tag, PredicateKind kind)
    {
        using S = decltype(tag);
        const auto& table = layer.atoms(kind);
        // A reference to the member, so that the rows finished before a throw stay counted.
        auto& count = m_num_atoms[static_cast<int>(kind)];
        for (; count < table.size(); ++count)
        {
            const auto& row = table.row(count);
            Data<Atom<G, S>> atom;
            atom.binding = repository.get_or_create_binding(Index<Predicate<S>>(row.symbol), row.objects).first;
            // If an earlier call failed after this step, interning the same atom again finds the
            // old record with the same number, and the check still passes.
            expect_aligned(intern(repository, std::move(atom)), count);
            // Each fluent atom also gets a variable that lists it alone, under the same number.
            // `facts` builds its variable indexes on this.
            if constexpr (std::is_same_v<S, FluentTag>)
            {
                Data<FDRVariable<FluentTag>> variable;
                variable.atoms = zub::Vector<Index<Atom<G, FluentTag>>> { Index<Atom<G, FluentTag>>(count) };
                expect_aligned(intern(repository, std::move(variable)), count);
            }
        }
    };
    publish_atoms(StaticTag {}, PredicateKind::STATIC);
    publish_atoms(FluentTag {}, PredicateKind::FLUENT);
    publish_atoms(DerivedTag {}, PredicateKind::DERIVED);

    // Works as for atoms, with one record per term and a separate count per function kind.
    const auto publish_terms = [&](auto tag, FunctionKind kind)
    {
        using S = decltype(tag);
        const auto& table = layer.function_terms(kind);
        auto& count = m_num_function_terms[static_cast<int>(kind)];
        for (; count < table.size(); ++count)
        {
            const auto& row = table.row(count);
            Data<FunctionTerm<G, S>> term;
            term.binding = repository.get_or_create_binding(Index<Function<S>>(row.symbol), row.objects).first;
            expect_aligned(intern(repository, std::move(term)), count);
        }
    };
    publish_terms(StaticTag {}, FunctionKind::STATIC);
    publish_terms(FluentTag {}, FunctionKind::FLUENT);
    publish_terms(AuxiliaryTag {}, FunctionKind::AUXILIARY);

    const auto& domain_records = layer.domain().records;
    // The ground action's record and its three entries are made row by row. `m_num_actions` is
    // both the row being read and the action's number in the entries.
    for (; m_num_actions < layer.num_actions(); ++m_num_actions)
    {
        const auto& action = layer.action(m_num_actions);
        Data<Action<G>> record;
        record.binding = repository.get_or_create_binding(domain_records.actions[action.schema], action.objects).first;
        record.condition = ground_condition(repository, action.precondition);
        std::vector<Index<ConditionalEffect<G>>> effects;
        for (const auto& effect : action.effects)
            effects.push_back(ground_effect(repository, effect));
        record.effects = to_vector(effects);
        // Copied now, because the record is moved from on the next line and the binding is still
        // needed for the entries.
        const auto binding = record.binding;
        const auto ground_action = intern(repository, std::move(record));
        // The action's entries in the three lists, all or none: the
        // records interned above are found again by the next publication.
        m_action_bindings.make_room_for_next();
        m_ground_actions.push_back(ground_action);
        try
        {
            // `action_of_binding` may be searching the map from another thread while it grows. The
            // lock ends with the try block.
            const std::lock_guard lock(m_action_of_binding_mutex);
            // `emplace` keeps an entry that is already there, so a binding seen twice goes on
            // naming the first action.
            m_action_of_binding.emplace(binding.value, m_num_actions);
        }
        catch (...)
        {
            // Without this the next call would push the same action again, and every later
            // position in `m_ground_actions` would be off by one from the action's number.
            m_ground_actions.pop_back();
            throw;
        }
        // Comes last, so that a number passes the range check of `binding_of_action` only once the
        // action's other two entries exist. Its room was made above, before there was anything to
        // undo.
        m_action_bindings.emplace_back(binding);
    }
    // An axiom has a single entry, added in one step after its records, so unlike for actions
    // there is nothing to take back on a throw.
    for (; m_num_axioms < layer.num_ground_axioms(); ++m_num_axioms)
    {
        const auto& axiom = layer.ground_axiom(m_num_axioms);
        Data<Axiom<G>> record;
        // `schema` counts through the domain's axioms and then the task's: with 4 in the domain,
        // schema 4 is the task's first own axiom.
        record.binding = repository.get_or_create_binding(m_axioms[axiom.schema], axiom.objects).first;
        record.body = ground_condition(repository, axiom.body);
        record.head = Index<Atom<G, DerivedTag>>(axiom.head);
        m_ground_axioms.push_back(intern(repository, std::move(record)));
    }
}

// Copies what the lifted record already holds and adds what only grounding knows: the derived
// atoms, the variables, and the ground actions and axioms.
void TaskRecords::publish_ground_task(const TaskLayer& layer, const Grounding& grounding)
{
    publish(layer);
    // The reference is read only up to the goal below, before the new record is interned, so the
    // repository is not written to while it is in use.
    const auto& lifted = repository()->operator[](m_lifted_task);
    Data<fp::Task<G>> task;
    task.name = lifted.name;
    task.domain = lifted.domain;
    task.derived_predicates = lifted.derived_predicates;
    task.objects = lifted.objects;
    task.static_ground_atoms = lifted.static_ground_atoms;
    task.fluent_ground_atoms = lifted.fluent_ground_atoms;
    std::vector<Index<Atom<G, DerivedTag>>> derived;
    // The count stands for a prefix of the layer's derived atoms: 3 means atoms 0, 1 and 2.
    for (std::uint32_t atom = 0; atom < grounding.num_atoms[2]; ++atom)
        derived.push_back(Index<Atom<G, DerivedTag>>(atom));
    task.derived_ground_atoms = to_vector(derived);
    task.static_ground_function_term_values = lifted.static_ground_function_term_values;
    task.fluent_ground_function_term_values = lifted.fluent_ground_function_term_values;
    task.auxiliary_ground_function_term_value = lifted.auxiliary_ground_function_term_value;
    task.metric = lifted.metric;
    task.axioms = lifted.axioms;
    std::vector<Index<FDRVariable<FluentTag>>> variables;
    for (std::uint32_t atom = 0; atom < grounding.num_atoms[1]; ++atom)
        variables.push_back(Index<FDRVariable<FluentTag>>(atom));
    task.fdr_variables = to_vector(variables);
    // Only the atoms true in the initial state become facts; a variable with no fact here is one
    // whose atom is false.
    std::vector<std::uint32_t> initial;
    for (auto atom = layer.initial_state().fluent_atoms.find_first(); atom != qel::planning::Bitset::npos; atom = layer.initial_state().fluent_atoms.find_next(atom))
        initial.push_back(static_cast<std::uint32_t>(atom));
    task.fdr_facts = to_vector(facts(initial));
    task.goal = lifted.goal;
    std::vector<Index<Action<G>>> actions;
    // The grounding lists actions by their task numbers, which are positions in
    // `m_ground_actions`. Its order is kept. The `publish` above has to come first, as the lookup
    // does not check the range.
    for (const auto action : grounding.actions)
        actions.push_back(m_ground_actions[action]);
    task.ground_actions = to_vector(actions);
    std::vector<Index<Axiom<G>>> axioms;
    for (const auto axiom : grounding.axioms)
        axioms.push_back(m_ground_axioms[axiom]);
    task.ground_axioms = to_vector(axioms);
    // Set only when the record has been interned, so a throw before that leaves the member as it
    // was.
    m_ground_task = intern(*m_repository, std::move(task));
}

// Only makes room; no record or count changes. The sizes follow what `publish` writes per row,
// such as a binding, an atom and a variable for each fluent atom.
void TaskRecords::reserve(const ExpectedGrowth& growth)
{
    auto& repository = *m_repository;
    repository.reserve_bindings<Action<L>>(growth.actions);
    repository.reserve<Action<G>>(growth.actions);
    // One condition for each action's precondition and one for each axiom's body, which share a
    // record type.
    repository.reserve<ConjunctiveCondition<G>>(growth.actions + growth.axioms);
    repository.reserve<ConditionalEffect<G>>(growth.effects);
    repository.reserve<ConjunctiveEffect<G>>(growth.effects);
    repository.reserve_bindings<Axiom<L>>(growth.axioms);
    repository.reserve<Axiom<G>>(growth.axioms);
    repository.reserve_bindings<Predicate<FluentTag>>(growth.fluent_atoms);
    repository.reserve<Atom<G, FluentTag>>(growth.fluent_atoms);
    repository.reserve<FDRVariable<FluentTag>>(growth.fluent_atoms);
    repository.reserve_bindings<Predicate<DerivedTag>>(growth.derived_atoms);
    repository.reserve<Atom<G, DerivedTag>>(growth.derived_atoms);
    repository.reserve<Literal<G, DerivedTag>>(growth.derived_atoms);
    // Growing the map moves its entries, so readers must be kept out here as well.
    const std::lock_guard lock(m_action_of_binding_mutex);
    // The map takes a total, not an increase: with 100 entries and 50 actions expected, it is
    // asked for 150.
    m_action_of_binding.reserve(m_action_of_binding.size() + growth.actions);
}

// Takes no lock, unlike the reverse lookup. Numbers from 0 up to one below the published count are
// valid.
ActionBinding TaskRecords::binding_of_action(std::uint32_t action) const
{
    if (action >= m_action_bindings.size())
        throw std::out_of_range(fmt::format("action {} is not one of the task's {} actions", action, m_action_bindings.size()));
    return m_action_bindings[action];
}

// Finds the action by the binding's packed value under the lock that `publish` takes to insert. A
// binding without an entry gives nullopt, not an exception.
std::optional<std::uint32_t> TaskRecords::action_of_binding(ActionBinding binding) const
{
    const std::lock_guard lock(m_action_of_binding_mutex);
    const auto it = m_action_of_binding.find(binding.value);
    if (it == m_action_of_binding.end())
        return std::nullopt;
    // The number is copied out while the lock is still held, since an insertion could move the
    // entry the iterator points to.
    return it->second;
}
}
