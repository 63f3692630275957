#pragma once

#include "core/applicability_index.hpp"
#include "core/flat_actions.hpp"
#include "core/flat_axioms.hpp"
#include "core/ground_model.hpp"
#include "core/ground_table.hpp"
#include "core/model.hpp"
#include "core/published_vector.hpp"
#include "core/relation.hpp"
#include "qel/planning/state_data.hpp"

#include <algorithm>
#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <type_traits>
#include <vector>

namespace qel::core
{
/// What grounding found reachable: the ground task's actions and axioms, and
/// their compiled forms for successor generation.
struct Grounding
{
    std::vector<std::uint32_t> actions;
    std::vector<std::vector<std::uint32_t>> axioms_by_stratum;
    std::vector<std::uint32_t> axioms;
    std::array<std::uint32_t, num_predicate_kinds> num_atoms {};  ///< atoms known when grounding ended
    FlatActions flat_actions;             ///< `actions`, by position, past what `applicability` decides
    ApplicabilityIndex applicability;     ///< the positive fluent precondition atoms of `actions`
    std::optional<FlatAxioms> flat_axioms;  ///< the axioms, where none compares numbers

    /// The fluent words that selecting and applying actions read.
    std::uint32_t num_fluent_words() const { return std::max(applicability.num_words(), flat_actions.num_fluent_words()); }
};
static_assert(std::is_nothrow_move_constructible_v<Grounding>, "setting a task's grounding must not fail");

/// What a writer is about to add to a task: the number of ground actions,
/// of their distinct effects, of ground axioms and of fluent and derived
/// atoms.
struct ExpectedGrowth
{
    std::uint64_t actions = 0;
    std::uint64_t effects = 0;
    std::uint64_t axioms = 0;
    std::uint64_t fluent_atoms = 0;
    std::uint64_t derived_atoms = 0;
};

/// Everything one parsed problem owns at run time. Ground atoms, function
/// terms, actions and axioms only ever grow; the ground and the lifted task of
/// the problem share them, so both number atoms and FDR variables alike.
///
/// Threads. Every search over the problem, ground or lifted, on any thread,
/// shares the layer. What it adds to the tables and to the formalism layer it
/// adds inside `grow`, one thread at a time; the rows, actions and axioms are
/// read from any thread meanwhile, and never move. What a lifted search
/// writes besides (relations of the state, join buffers, compiled actions,
/// the indexes of what it met) is its matcher's, leased for its own use
/// alone; a search that meets nothing new takes no lock of the layer. The
/// static relations are read by joins that update their indexes: only inside
/// `grow`.
class TaskRecords;

class LiftedMatcher;

class TaskLayer;

/// Hands a leased matcher back to its layer.
struct MatcherReturn
{
    TaskLayer* layer;
    void operator()(LiftedMatcher* matcher) const noexcept;
};

/// A matcher for its holder's use alone, handed back to the layer when the lease ends.
using MatcherLease = std::unique_ptr<LiftedMatcher, MatcherReturn>;

class TaskLayer
{
public:
    explicit TaskLayer(std::shared_ptr<const Problem> problem);
    ~TaskLayer();
    TaskLayer(const TaskLayer&) = delete;
    TaskLayer& operator=(const TaskLayer&) = delete;

    /// The task's layer of the formalism repository.
    TaskRecords& records() { return *m_records; }
    const TaskRecords& records() const { return *m_records; }

    /// Runs `work`, which may add to the tables, with the tables to itself,
    /// then brings the formalism layer up to date with what the task gained.
    /// Each step that adds (a row, an action, an axiom, their records) adds
    /// whole or not at all, so that where `work` or the publication throws,
    /// the tables hold whole rows, actions and axioms; what is not yet
    /// published then is published by the next growth, and a caller hands
    /// out no number of it before a growth returned.
    template<typename Work>
    void grow(Work&& work)
    {
        const std::lock_guard lock(m_growth);
        std::forward<Work>(work)();
        publish();
    }

    const Problem& problem() const { return *m_problem; }
    const Domain& domain() const { return *m_problem->domain; }

    std::uint64_t identity() const { return m_identity; }
    std::uint32_t num_objects() const { return static_cast<std::uint32_t>(m_problem->objects.size()); }
    const PredicateInfo& predicate(PredicateRef ref) const;
    /// The domain's predicates of a kind; derived ones include the problem's own.
    std::uint32_t num_predicates(PredicateKind kind) const;
    const FunctionInfo& function(FunctionRef ref) const;

    const std::vector<const AxiomSchema*>& axioms() const { return m_axioms; }
    const std::vector<std::vector<std::uint32_t>>& axiom_strata() const { return m_axiom_strata; }
    std::uint32_t axiom_stratum(std::uint32_t axiom) const { return m_stratum_of_axiom[axiom]; }

    GroundTable& atoms(PredicateKind kind) { return m_atoms[static_cast<int>(kind)]; }
    const GroundTable& atoms(PredicateKind kind) const { return m_atoms[static_cast<int>(kind)]; }
    GroundTable& function_terms(FunctionKind kind) { return m_function_terms[static_cast<int>(kind)]; }
    const GroundTable& function_terms(FunctionKind kind) const { return m_function_terms[static_cast<int>(kind)]; }

    const planning::Bitset& static_atoms() const { return m_static_atoms; }
    /// The true static atoms of a static predicate, as a relation for joins.
    const Relation& static_relation(std::uint32_t predicate) const { return m_static_relations[predicate]; }
    double static_value(std::uint32_t term) const;
    const planning::StateData& initial_state() const { return m_initial; }
    double initial_auxiliary_value() const { return m_initial_auxiliary; }
    const GroundCondition& goal() const { return m_goal; }
    /// Without a metric over the cost function every action costs 1.
    bool has_unit_cost() const { return m_unit_cost; }

    // Writers of the tables run inside `grow`.
    GroundTable& action_bindings() { return m_action_bindings; }
    const GroundTable& action_bindings() const { return m_action_bindings; }
    PublishedVector<GroundAction>& actions() { return m_actions; }
    const GroundAction& action(std::uint32_t index) const { return m_actions[index]; }
    /// "(name object ...)" of a ground action.
    std::string action_text(const GroundAction& action) const;
    /// Refuses an action whose cost `cost` (the value of `expression`) is
    /// negative, by a PddlError that names the action and points at the
    /// problem's initial value where the cost is one, else at the action's
    /// definition in the domain.
    [[noreturn]] void fail_negative_cost(const GroundAction& action, const GroundExpression& expression, double cost) const;
    GroundTable& axiom_bindings() { return m_axiom_bindings; }
    PublishedVector<GroundAxiom>& ground_axioms() { return m_ground_axioms; }
    const GroundAxiom& ground_axiom(std::uint32_t index) const { return m_ground_axioms[index]; }
    std::uint32_t num_actions() const { return m_actions.size(); }
    std::uint32_t num_ground_axioms() const { return m_ground_axioms.size(); }

    /// Makes room in the tables and in the formalism layer for `growth` at
    /// once, inside `grow`: adding that much then never stops to rehash a
    /// table of the task, a step that grows with the table and that nothing
    /// can cut short.
    void reserve(const ExpectedGrowth& growth);

    /// A matcher of lifted searches: an idle one of this layer, or a new one.
    /// The matcher handed back last is taken without a lock, so that a
    /// single search leasing one matcher per step takes none.
    MatcherLease lease_lifted_matcher();

    /// Set once, inside `grow`, before any ground task of the problem exists;
    /// only ground tasks read it.
    const std::optional<Grounding>& grounding() const { return m_grounding; }
    /// Cannot fail: the step that sets it makes everything else first.
    void set_grounding(Grounding&& grounding) noexcept { m_grounding.emplace(std::move(grounding)); }

private:
    friend struct MatcherReturn;

    /// Adds the atoms of the reader's static predicates to the static atoms.
    void evaluate_static_axioms();
    /// Brings the formalism layer up to date; inside `grow`.
    void publish();

    std::shared_ptr<const Problem> m_problem;
    std::uint64_t m_identity;
    std::vector<const AxiomSchema*> m_axioms;
    std::vector<std::vector<std::uint32_t>> m_axiom_strata;
    std::vector<std::uint32_t> m_stratum_of_axiom;
    std::array<GroundTable, num_predicate_kinds> m_atoms;
    std::array<GroundTable, num_function_kinds> m_function_terms;
    planning::Bitset m_static_atoms;
    std::vector<Relation> m_static_relations;
    std::vector<double> m_static_values;
    std::vector<const InitialValue*> m_static_value_origins;  ///< by static function term
    planning::StateData m_initial;
    double m_initial_auxiliary;
    GroundCondition m_goal;
    bool m_unit_cost;
    GroundTable m_action_bindings;
    PublishedVector<GroundAction> m_actions;
    GroundTable m_axiom_bindings;
    PublishedVector<GroundAxiom> m_ground_axioms;
    std::optional<Grounding> m_grounding;
    std::unique_ptr<TaskRecords> m_records;
    std::mutex m_growth;  ///< held by `grow`
    /// The idle matcher handed back last, if no lease has taken it since:
    /// exchanged with release order on the way in and acquire order on the
    /// way out, so that its holders' writes reach its next holder.
    std::atomic<LiftedMatcher*> m_last_idle_matcher { nullptr };
    std::mutex m_matchers_mutex;
    std::vector<std::unique_ptr<LiftedMatcher>> m_idle_matchers;  ///< the others, by `m_matchers_mutex`
};

/// A fresh process-wide number for each formalism layer (domain and task layers alike).
std::uint64_t next_layer_identity();
}
