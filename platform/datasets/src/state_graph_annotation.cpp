#include "datasets/state_graph_generation.hpp"

#include "datasets/errors.hpp"
#include "foundation/stop_poll.hpp"
#include "goal_distances.hpp"
#include "graphs/static_graph_builder.hpp"
#include "qel/planning/state_repository.hpp"
#include "qel/planning/task.hpp"

#include <cmath>
#include <cstdint>
#include <utility>
#include <vector>

namespace talvo::datasets
{

namespace
{
/// The goal test reads a state through its task's layer, so a state of
/// another task would be read with the wrong atom numbering.
template<typename T>
void require_state_of_task(const StateView<T>& state, const qel::planning::Task<T>& task)
{
    if (state.get_state_repository()->get_task()->get_layer() != task.get_layer())
    {
        throw_state_of_another_task();
    }
}

/// Whether a state is the initial state of the repository that holds it. A
/// graph normally holds the states of one repository, so the last answer is
/// kept.
template<typename T>
class InitialStateTest
{
public:
    bool operator()(const StateView<T>& state)
    {
        const auto& repository = state.get_state_repository();
        if (repository.get() != m_repository)
        {
            m_repository = repository.get();
            m_initial = repository->get_or_create_initial_state().identifying_members();
        }
        return state.identifying_members() == m_initial;
    }

private:
    const qel::planning::StateRepository<T>* m_repository = nullptr;
    std::pair<std::uint32_t, std::uint32_t> m_initial;
};

template<typename T>
void require_usable_costs(const StateGraph<T>& graph, zub::StopPoll& poll)
{
    const auto& forward = graph.get_forward_graph();
    for (graphs::EdgeIndex edge = 0; edge < forward.get_num_edges(); ++edge)
    {
        poll.tick();
        const auto cost = forward.get_edge_property(edge).cost;
        if (std::isnan(cost) || cost < 0.0)
        {
            throw_invalid_action_cost();
        }
    }
}
}

template<typename T>
std::unique_ptr<AnnotatedStateGraph<T>>
annotate_state_graph(TaskSearchContext<T>& context, const StateGraph<T>& graph, StateGraphCostMode cost_mode, const zub::StopCheck& stop_check)
{
    require_complete(context);
    // Held by the call: the stop check may replace the context's task.
    const auto held_task = context.task;
    const auto& task = *held_task;
    const auto& forward = graph.get_forward_graph();
    const auto num_vertices = forward.get_num_vertices();
    // Polled between the goal tests, which read each state's contents under
    // its repository's lock, and between the steps of the rest, where
    // nothing but the call's own tables is in use.
    zub::StopPoll poll(stop_check);

    std::vector<bool> is_goal(num_vertices);
    for (graphs::VertexIndex vertex = 0; vertex < num_vertices; ++vertex)
    {
        poll.tick();
        const auto& state = forward.get_vertex_property(vertex).state;
        require_state_of_task(state, task);
        is_goal[vertex] = task.is_goal(state);
    }

    std::vector<double> distances;
    if (cost_mode == StateGraphCostMode::ACTION_COST)
    {
        require_usable_costs(graph, poll);
        distances = goal_distances(graph.get_backward_graph(), is_goal, [&](graphs::EdgeIndex edge) { return forward.get_edge_property(edge).cost; }, poll);
    }
    else
    {
        distances = goal_distances(graph.get_backward_graph(), is_goal, [](graphs::EdgeIndex) { return 1.0; }, poll);
    }

    // Vertices and edges are copied in index order; the edges of a static
    // graph are already grouped by ascending source, so every index is kept.
    graphs::StaticGraphBuilder<AnnotatedStateGraphVertexLabel<T>, StateGraphEdgeLabel> builder;
    InitialStateTest<T> is_initial;
    for (graphs::VertexIndex vertex = 0; vertex < num_vertices; ++vertex)
    {
        poll.tick();
        const auto& state = forward.get_vertex_property(vertex).state;
        const bool solvable = std::isfinite(distances[vertex]);
        builder.add_vertex(AnnotatedStateGraphVertexLabel<T> { .state = state,
                                                               .goal_distance = distances[vertex],
                                                               .is_initial = is_initial(state),
                                                               .is_goal = is_goal[vertex],
                                                               .is_alive = solvable && !is_goal[vertex],
                                                               .is_unsolvable = !solvable });
    }
    for (graphs::EdgeIndex edge = 0; edge < forward.get_num_edges(); ++edge)
    {
        poll.tick();
        builder.add_directed_edge(forward.get_source(edge), forward.get_target(edge), forward.get_edge_property(edge));
    }
    return std::make_unique<AnnotatedStateGraph<T>>(builder);
}

template std::unique_ptr<AnnotatedStateGraph<qel::GroundTag>>
annotate_state_graph(TaskSearchContext<qel::GroundTag>&, const StateGraph<qel::GroundTag>&, StateGraphCostMode, const zub::StopCheck&);
template std::unique_ptr<AnnotatedStateGraph<qel::LiftedTag>>
annotate_state_graph(TaskSearchContext<qel::LiftedTag>&, const StateGraph<qel::LiftedTag>&, StateGraphCostMode, const zub::StopCheck&);

}
