#pragma once

#include "core/flat_actions.hpp"
#include "core/ground_table.hpp"
#include "core/join.hpp"
#include "core/model.hpp"
#include "core/relation.hpp"
#include "core/semi_naive.hpp"
#include "qel/planning/state_data.hpp"

#include <cstdint>
#include <limits>
#include <vector>

namespace qel::core
{
class TaskLayer;

/// Matches the action schemas and axioms of a task against one state at a
/// time, without grounding the task: the state's fluent and derived atoms are
/// loaded into relations and joined with copies of the task's static
/// relations. Everything a match writes is the matcher's own, so one matcher
/// serves one thread at a time (see `TaskLayer::lease_lifted_matcher`);
/// instantiating what matched grows the task's tables inside
/// `TaskLayer::grow`, so matchers of one task run on several threads at once.
/// The actions and derived atoms a matcher has made or found there it finds
/// again by its own indexes: a match that meets nothing new takes no lock.
class LiftedMatcher
{
public:
    explicit LiftedMatcher(const TaskLayer& layer);

    /// Sets `state.derived_atoms` to the atoms the axioms derive from the
    /// state's fluent part, stratum by stratum, each to its fixpoint.
    void evaluate_axioms(TaskLayer& layer, planning::StateData& state);

    /// The actions applicable in the state (derived atoms evaluated), made on
    /// first sight: by schema, and within a schema by their objects, as the
    /// ground task orders them.
    std::vector<std::uint32_t> applicable_actions(TaskLayer& layer, const planning::StateData& state);

    /// The compiled actions that this matcher has met: their preconditions'
    /// atoms are decided by the match.
    const FlatActions& flat_actions() const { return m_flat_actions; }
    /// The position in `flat_actions()` of ground action number `action`,
    /// compiled on first request.
    std::uint32_t flat_position(const TaskLayer& layer, std::uint32_t action);

private:
    /// A schema's precondition as a query, with its plans.
    struct Query
    {
        std::uint32_t num_variables = 0;
        std::vector<JoinLiteral> positives;
        std::vector<JoinLiteral> negatives;
        PlanCache plans;
    };

    /// One stratum of the axioms: its rules, each an axiom of the stratum.
    struct Stratum
    {
        std::vector<SemiNaiveRule> rules;
        std::vector<std::uint32_t> axioms;
    };

    /// The relation a literal of a condition reads.
    const Relation* relation_of(PredicateRef predicate) const;

    /// Fills the fluent relations with the state's fluent atoms and the
    /// derived ones with its derived atoms.
    void load(const TaskLayer& layer, const planning::StateData& state, bool with_derived);

    /// A binding of a schema's parameters that the match found, where
    /// `m_bindings` holds it.
    struct Match
    {
        std::uint32_t schema;
        std::uint32_t first;
    };

    /// A tuple of `m_derived`: its predicate and its id there.
    struct DerivedTuple
    {
        std::uint32_t predicate;
        std::uint32_t id;
    };

    std::vector<Relation> m_static;  ///< copies of the task's static relations
    std::vector<Relation> m_fluent;
    std::vector<Relation> m_derived;
    std::vector<Relation*> m_derived_pointers;
    std::vector<Query> m_actions;
    std::vector<Stratum> m_strata;
    Joiner m_joiner;
    SemiNaive m_semi_naive;
    std::vector<std::uint32_t> m_binding;
    std::vector<std::uint32_t> m_bindings;
    std::vector<std::uint32_t> m_order;
    std::vector<Match> m_matches;
    std::vector<std::uint32_t> m_matched_actions;
    // What the indexes below name is published: a number that a growth
    // handed out joins them once the growth returned.
    KnownRows m_known_actions;  ///< by their bindings: an action's binding has its number
    KnownRows m_known_derived;
    std::vector<DerivedTuple> m_unknown_derived;  ///< the derived tuples of a state that `m_known_derived` lacks
    std::vector<std::uint32_t> m_new_rows;        ///< the atoms of `m_unknown_derived`, as the growth interned them
    FlatActions m_flat_actions;
    static constexpr std::uint32_t not_compiled = std::numeric_limits<std::uint32_t>::max();
    std::vector<std::uint32_t> m_flat_position_of_action;  ///< by ground action number
};
}
