#include "core/task_layer.hpp"

#include "core/formalism_export.hpp"
#include "core/instantiate.hpp"
#include "core/join.hpp"
#include "core/lifted_matching.hpp"
#include "core/strata.hpp"

#include "qel/pddl_error.hpp"

#include <atomic>
#include <fmt/format.h>
#include <limits>
#include <stdexcept>

namespace qel::core
{
std::uint64_t next_layer_identity()
{
    static std::atomic<std::uint64_t> counter { 0 };
    return counter.fetch_add(1, std::memory_order_relaxed);
}

namespace
{
constexpr double undefined = std::numeric_limits<double>::quiet_NaN();
}

TaskLayer::TaskLayer(std::shared_ptr<const Problem> problem) :
    m_problem(std::move(problem)),
    m_identity(next_layer_identity()),
    m_initial_auxiliary(undefined)
{
    const auto& domain = *m_problem->domain;
    for (const auto& axiom : domain.axioms)
        m_axioms.push_back(&axiom);
    for (const auto& axiom : m_problem->axioms)
        m_axioms.push_back(&axiom);
    const auto num_derived = static_cast<std::uint32_t>(domain.predicates[2].size() + m_problem->derived_predicates.size());
    auto stratification = stratify(num_derived, m_axioms);
    if (stratification.cycle_predicate)
        throw std::invalid_argument("the problem's axioms cannot be stratified");
    m_axiom_strata = std::move(stratification.strata);
    m_stratum_of_axiom.resize(m_axioms.size());
    for (std::uint32_t s = 0; s < m_axiom_strata.size(); ++s)
        for (const auto a : m_axiom_strata[s])
            m_stratum_of_axiom[a] = s;

    for (const auto& atom : m_problem->initial_atoms)
    {
        const auto index = atoms(atom.predicate.kind).intern(atom.predicate.index, atom.objects).first;
        (atom.predicate.kind == PredicateKind::STATIC ? m_static_atoms : m_initial.fluent_atoms).set(index);
    }
    for (const auto& value : m_problem->initial_values)
    {
        const auto index = function_terms(value.function.kind).intern(value.function.index, value.objects).first;
        switch (value.function.kind)
        {
            case FunctionKind::STATIC:
                if (index >= m_static_values.size())
                {
                    m_static_values.resize(index + 1, undefined);
                    m_static_value_origins.resize(index + 1, nullptr);
                }
                m_static_values[index] = value.value;
                m_static_value_origins[index] = &value;
                break;
            case FunctionKind::FLUENT:
                if (index >= m_initial.fluent_values.size())
                    m_initial.fluent_values.resize(index + 1, undefined);
                m_initial.fluent_values[index] = value.value;
                break;
            case FunctionKind::AUXILIARY: m_initial_auxiliary = value.value; break;
        }
    }
    const auto& static_atoms = atoms(PredicateKind::STATIC);
    for (const auto& predicate : domain.predicates[static_cast<int>(PredicateKind::STATIC)])
        m_static_relations.emplace_back(predicate.arity);
    for (auto atom = m_static_atoms.find_first(); atom != planning::Bitset::npos; atom = m_static_atoms.find_next(atom))
    {
        const auto& row = static_atoms.row(static_cast<std::uint32_t>(atom));
        m_static_relations[row.symbol].add(row.objects);
    }
    evaluate_static_axioms();
    m_goal = ground_condition(*this, m_problem->goal, {});
    m_unit_cost = !(m_problem->metric && !domain.functions[static_cast<int>(FunctionKind::AUXILIARY)].empty());
    m_records = std::make_unique<TaskRecords>(*this);
}

TaskLayer::~TaskLayer() { delete m_last_idle_matcher.load(std::memory_order_relaxed); }

void TaskLayer::evaluate_static_axioms()
{
    Joiner joiner;
    std::vector<JoinLiteral> positives;
    std::vector<JoinLiteral> negatives;
    std::vector<std::uint32_t> binding;
    std::vector<std::uint32_t> heads;
    for (const auto& axiom : domain().static_axioms)
    {
        positives.clear();
        negatives.clear();
        for (const auto& literal : axiom.body.literals)
            (literal.positive ? positives : negatives).push_back(JoinLiteral { &m_static_relations[literal.atom.predicate.index], literal.atom.terms });
        heads.clear();
        binding.clear();
        std::uint32_t num_heads = 0;
        joiner.run(JoinQuery { positives, negatives, static_cast<std::uint32_t>(axiom.variable_names.size()), num_objects(), std::nullopt }, binding,
                   [&](const std::vector<std::uint32_t>& full)
                   {
                       for (const auto& term : axiom.head_terms)
                           heads.push_back(term.is_variable ? full[term.value] : term.value);
                       ++num_heads;
                   });
        auto& relation = m_static_relations[axiom.head];
        for (std::uint32_t h = 0; h < num_heads; ++h)
        {
            const auto objects = std::span(heads).subspan(std::size_t { h } * relation.arity(), relation.arity());
            if (relation.contains(objects))
                continue;
            relation.add(objects);
            m_static_atoms.set(atoms(PredicateKind::STATIC).intern(axiom.head, objects).first);
        }
    }
}

void TaskLayer::publish() { m_records->publish(*this); }

void TaskLayer::reserve(const ExpectedGrowth& growth)
{
    m_action_bindings.reserve(growth.actions);
    m_axiom_bindings.reserve(growth.axioms);
    atoms(PredicateKind::FLUENT).reserve(growth.fluent_atoms);
    atoms(PredicateKind::DERIVED).reserve(growth.derived_atoms);
    m_records->reserve(growth);
}

MatcherLease TaskLayer::lease_lifted_matcher()
{
    if (auto* matcher = m_last_idle_matcher.exchange(nullptr, std::memory_order_acquire))
        return MatcherLease(matcher, MatcherReturn { this });
    {
        const std::lock_guard lock(m_matchers_mutex);
        if (!m_idle_matchers.empty())
        {
            auto matcher = std::move(m_idle_matchers.back());
            m_idle_matchers.pop_back();
            return MatcherLease(matcher.release(), MatcherReturn { this });
        }
    }
    // Made outside the lock: a matcher reads only what never changes.
    return MatcherLease(std::make_unique<LiftedMatcher>(*this).release(), MatcherReturn { this });
}

void MatcherReturn::operator()(LiftedMatcher* matcher) const noexcept
{
    LiftedMatcher* none = nullptr;
    if (layer->m_last_idle_matcher.compare_exchange_strong(none, matcher, std::memory_order_release, std::memory_order_relaxed))
        return;
    std::unique_ptr<LiftedMatcher> owned(matcher);
    try
    {
        const std::lock_guard lock(layer->m_matchers_mutex);
        layer->m_idle_matchers.push_back(std::move(owned));
    }
    catch (...)
    {
        // Without room to keep it, the matcher goes; the next lease makes one.
    }
}

const PredicateInfo& TaskLayer::predicate(PredicateRef ref) const
{
    const auto& list = domain().predicates[static_cast<int>(ref.kind)];
    if (ref.index < list.size())
        return list[ref.index];
    return m_problem->derived_predicates.at(ref.index - list.size());
}

std::uint32_t TaskLayer::num_predicates(PredicateKind kind) const
{
    const auto num_declared = static_cast<std::uint32_t>(domain().predicates[static_cast<int>(kind)].size());
    return kind == PredicateKind::DERIVED ? num_declared + static_cast<std::uint32_t>(m_problem->derived_predicates.size()) : num_declared;
}

const FunctionInfo& TaskLayer::function(FunctionRef ref) const { return domain().functions[static_cast<int>(ref.kind)].at(ref.index); }

std::string TaskLayer::action_text(const GroundAction& action) const
{
    auto text = "(" + domain().actions[action.schema].name;
    for (const auto object : action.objects)
        text += " " + m_problem->objects[object];
    return text + ")";
}

void TaskLayer::fail_negative_cost(const GroundAction& action, const GroundExpression& expression, double cost) const
{
    const auto message = fmt::format("action {} has a negative cost ({})", action_text(action), cost);
    if (expression.kind == Expression::Kind::FUNCTION_TERM && expression.function_kind == FunctionKind::STATIC
        && expression.function_term < m_static_value_origins.size() && m_static_value_origins[expression.function_term])
    {
        const auto& origin = *m_static_value_origins[expression.function_term];
        throw PddlError(m_problem->source, origin.location.line, origin.location.column, message);
    }
    const auto& location = domain().actions[action.schema].location;
    throw PddlError(domain().source, location.line, location.column, message);
}

double TaskLayer::static_value(std::uint32_t term) const { return term < m_static_values.size() ? m_static_values[term] : undefined; }
}
