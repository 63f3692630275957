// Makes what Python cannot make itself: state-graph labels (only graph
// generation creates them), and reads what Python cannot see: a search
// context's counters and the links between the members of the kr contexts.
#include "datasets/state_graph_labels.hpp"
#include "datasets/task_search_context.hpp"
#include "kr/task_context.hpp"

#include <nanobind/nanobind.h>
#include <nanobind/stl/shared_ptr.h>
#include <nanobind/stl/tuple.h>

#include <cstdint>
#include <tuple>

namespace nb = nanobind;
using namespace talvo::datasets;

namespace
{
template<typename T>
void bind_for(nb::module_& m, const char* prefix)
{
    const auto name = [prefix](const char* base) { return std::string(prefix) + base; };

    m.def(name("vertex_label").c_str(), [](const StateView<T>& state) { return StateGraphVertexLabel<T> { .state = state }; });
    m.def(name("annotated_vertex_label").c_str(),
          [](const StateView<T>& state, double goal_distance, bool is_initial, bool is_goal, bool is_alive, bool is_unsolvable)
          {
              return AnnotatedStateGraphVertexLabel<T> { .state = state,
                                                         .goal_distance = goal_distance,
                                                         .is_initial = is_initial,
                                                         .is_goal = is_goal,
                                                         .is_alive = is_alive,
                                                         .is_unsolvable = is_unsolvable };
          });
    // The counters after construction, and whether the three are distinct objects.
    m.def(name("counters").c_str(),
          [](const std::shared_ptr<TaskSearchContext<T>>& context)
          {
              const auto& c = *context;
              const bool distinct = c.axiom_evaluator_counter != c.state_repository_counter && c.state_repository_counter != c.successor_generator_counter
                                    && c.axiom_evaluator_counter != c.successor_generator_counter;
              return std::make_tuple(c.axiom_evaluator_counter->load(), c.state_repository_counter->load(), c.successor_generator_counter->load(), distinct);
          });
    // Whether the execution repository shares the search context's state
    // repository, the task context's denotation repository and the domain
    // context's ext repository, whether the denotation repository resolves
    // through the task's formalism layer, and the execution repository's identity.
    m.def(name("task_context_links").c_str(),
          [](const talvo::kr::TaskContext<T>& c)
          {
              const auto& executions = *c.execution_repository;
              return std::make_tuple(executions.get_state_repository() == c.search_context->state_repository,
                                     executions.get_denotation_repository() == c.dl_denotation_repository,
                                     executions.get_policy_repository() == c.domain_context->ext_repository,
                                     c.dl_denotation_repository->get_planning_repository() == c.search_context->task->get_repository(),
                                     executions.get_index());
          });
}
}

NB_MODULE(_dataset_probe, m)
{
    bind_for<qel::GroundTag>(m, "ground_");
    bind_for<qel::LiftedTag>(m, "lifted_");
    m.def("ground_task_address", [](const std::shared_ptr<qel::planning::Task<qel::GroundTag>>& task) { return reinterpret_cast<std::uintptr_t>(task.get()); });
    // Per family: the constructor repository's identity, whether it resolves
    // through `formalism`, and whether the policy repository has no parent.
    m.def("domain_context_links",
          [](const talvo::kr::DomainContext& c, const qel::formalism::planning::PlanningDomain& domain)
          {
              const auto links = [&](const auto& repository)
              {
                  const auto& constructors = *repository->get_dl_repository();
                  return std::make_tuple(constructors.get_index(),
                                         constructors.get_formalism_repository() == domain.get_repository(),
                                         repository->get_parent() == nullptr && repository->get_root() == repository.get());
              };
              return std::make_tuple(links(c.base_repository), links(c.ext_repository), links(c.uns_repository));
          });
    m.def("edge_label", [](const ActionView& action, double cost) { return StateGraphEdgeLabel { .action = action, .cost = cost }; });
}
