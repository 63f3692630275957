#pragma once

// Writes the parsed domain and the task's ground structures into the layered
// formalism repository that other libraries read.

#include "core/model.hpp"
#include "core/published_vector.hpp"

#include <boost/unordered/unordered_flat_map.hpp>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

namespace qel::core
{
class TaskLayer;
struct ExpectedGrowth;
struct Grounding;

/// Writes the domain's symbols and schemas into a new outermost layer.
DomainRecords export_domain(const Domain& domain);

using ActionBinding = formalism::BindingIndex<formalism::planning::Action<LiftedTag>>;

/// A task's layer of the formalism repository, kept in step with the task:
/// ground atoms, FDR variables, function terms, actions and axioms get the
/// same numbers as in the task, as they are appended in the task's order.
/// Written inside `TaskLayer::grow`; read from any thread meanwhile.
class TaskRecords
{
public:
    /// Objects, initial values, goal, metric and the lifted task record.
    explicit TaskRecords(TaskLayer& layer);

    /// Appends what the task gained since the last call. Where it throws, what
    /// it appended is whole (a row's records with the row's number, an action's
    /// with its entries), and the next call goes on from there, finding the
    /// records that the failed one interned for the row it stopped at.
    void publish(const TaskLayer& layer);
    /// Publishes what the task gained, then makes the ground task record of
    /// `grounding`, the task's grounding to be; where it throws, the layer
    /// has no ground task record.
    void publish_ground_task(const TaskLayer& layer, const Grounding& grounding);
    /// Makes room for the records of `growth` at once (see `TaskLayer::reserve`).
    void reserve(const ExpectedGrowth& growth);

    const std::shared_ptr<formalism::Repository>& repository() const { return m_repository; }
    zub::Index<formalism::planning::Task<LiftedTag>> lifted_task() const { return m_lifted_task; }
    std::optional<zub::Index<formalism::planning::Task<GroundTag>>> ground_task() const { return m_ground_task; }
    /// Throws std::out_of_range for a number that names no published action.
    ActionBinding binding_of_action(std::uint32_t action) const;
    /// The task's action of a binding, if the binding names one.
    std::optional<std::uint32_t> action_of_binding(ActionBinding binding) const;

private:
    std::shared_ptr<formalism::Repository> m_repository;
    zub::Index<formalism::planning::Task<LiftedTag>> m_lifted_task;
    std::optional<zub::Index<formalism::planning::Task<GroundTag>>> m_ground_task;
    std::array<std::uint32_t, num_predicate_kinds> m_num_atoms {};
    std::array<std::uint32_t, num_function_kinds> m_num_function_terms {};
    std::uint32_t m_num_actions = 0;
    std::uint32_t m_num_axioms = 0;
    PublishedVector<ActionBinding> m_action_bindings;
    mutable std::mutex m_action_of_binding_mutex;
    boost::unordered_flat_map<std::uint64_t, std::uint32_t> m_action_of_binding;  ///< by `m_action_of_binding_mutex`
    std::vector<zub::Index<formalism::planning::Axiom<GroundTag>>> m_ground_axioms;
    std::vector<zub::Index<formalism::planning::Axiom<LiftedTag>>> m_axioms;  ///< the domain's, then the task's
    std::vector<zub::Index<formalism::planning::Action<GroundTag>>> m_ground_actions;
};
}
