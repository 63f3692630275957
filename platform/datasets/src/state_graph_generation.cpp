#include "datasets/state_graph_generation.hpp"

#include "deadline.hpp"
#include "qel/planning/search_components.hpp"
#include "qel/planning/state_repository.hpp"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace talvo::datasets
{

namespace
{
using qel::planning::SearchStatus;

template<typename T>
using StateGraphAppender = typename StateGraph<T>::ForwardGraph::SourceMajorAppender;

/// The vertex of each state met so far, by the state's index in its
/// repository (dense, so a table serves).
class VertexNumbering
{
public:
    std::optional<graphs::VertexIndex> find(std::uint32_t state) const
    {
        if (state < m_vertices.size() && m_vertices[state] != absent)
        {
            return m_vertices[state];
        }
        return std::nullopt;
    }

    void insert(std::uint32_t state, graphs::VertexIndex vertex)
    {
        if (state >= m_vertices.size())
        {
            m_vertices.resize(std::max<std::size_t>(state + 1, 2 * m_vertices.size()), absent);
        }
        m_vertices[state] = vertex;
    }

private:
    static constexpr graphs::VertexIndex absent = std::numeric_limits<graphs::VertexIndex>::max();
    std::vector<graphs::VertexIndex> m_vertices;
};

/// Breadth-first expansion from the initial state. Vertices are numbered in
/// order of discovery, so expanding them in index order is the FIFO order;
/// every applicable action gives an edge, self-loops and parallel edges
/// included. Edges therefore come source-major and go straight into the
/// static graph.
template<typename T>
class StateSpaceExpansion
{
public:
    StateSpaceExpansion(TaskSearchContext<T>& context, const StateGraphGenerationOptions& options, StateGraphAppender<T>& graph) :
        m_graph(graph),
        m_repository(context.state_repository),
        m_successor_generator(*context.successor_generator),
        m_max_num_states(options.max_num_states),
        m_deadline(options.max_time)
    {
    }

    SearchStatus run()
    {
        if (!try_add_vertex(m_repository->get_or_create_initial_state()))
        {
            return SearchStatus::OUT_OF_STATES;
        }
        for (graphs::VertexIndex vertex = 0; vertex < m_graph.get_num_vertices(); ++vertex)
        {
            if (m_deadline.has_passed())
            {
                return SearchStatus::OUT_OF_TIME;
            }
            if (!expand(vertex))
            {
                return SearchStatus::OUT_OF_STATES;
            }
        }
        return SearchStatus::COMPLETED;
    }

private:
    /// False when a successor would be one state too many; the edges found
    /// before it stay.
    bool expand(graphs::VertexIndex vertex)
    {
        // By numbers, not views: a view per successor would cost a share of
        // the repository and a look-up of its action.
        const auto source = m_graph.get_vertex_property(vertex).state.get_index();
        for (const auto action : m_successor_generator.get_applicable_action_indices(*m_repository, source))
        {
            const auto [successor, cost] = m_repository->get_or_create_successor_index(source, action);
            auto target = m_vertices.find(successor);
            if (!target)
            {
                target = try_add_vertex(StateView<T>(zub::Index<qel::planning::State<T>>(successor), m_repository));
                if (!target)
                {
                    return false;
                }
            }
            m_graph.add_directed_edge(vertex,
                                      *target,
                                      StateGraphEdgeLabel { .action = m_successor_generator.get_action(action), .cost = cost });
        }
        return true;
    }

    std::optional<graphs::VertexIndex> try_add_vertex(StateView<T> state)
    {
        if (m_graph.get_num_vertices() >= m_max_num_states)
        {
            return std::nullopt;
        }
        const auto index = state.get_index();
        const auto vertex = m_graph.add_vertex(StateGraphVertexLabel<T> { .state = std::move(state) });
        m_vertices.insert(index, vertex);
        return vertex;
    }

    StateGraphAppender<T>& m_graph;
    std::shared_ptr<qel::planning::StateRepository<T>> m_repository;
    const qel::planning::SuccessorGenerator<T>& m_successor_generator;
    std::uint64_t m_max_num_states;
    Deadline m_deadline;
    VertexNumbering m_vertices;
};
}

template<typename T>
StateGraphGenerationResult<T> generate_state_graph_result(TaskSearchContext<T>& context, const StateGraphGenerationOptions& options)
{
    require_complete(context);
    auto status = SearchStatus::COMPLETED;
    auto graph = std::make_unique<StateGraph<T>>(graphs::source_major_fill,
                                                 [&](StateGraphAppender<T>& appender) { status = StateSpaceExpansion<T>(context, options, appender).run(); });
    return StateGraphGenerationResult<T> { .graph = std::move(graph), .status = status };
}

template<typename T>
std::unique_ptr<StateGraph<T>> generate_state_graph(TaskSearchContext<T>& context, const StateGraphGenerationOptions& options)
{
    return generate_state_graph_result(context, options).graph;
}

template StateGraphGenerationResult<qel::GroundTag> generate_state_graph_result(TaskSearchContext<qel::GroundTag>&, const StateGraphGenerationOptions&);
template StateGraphGenerationResult<qel::LiftedTag> generate_state_graph_result(TaskSearchContext<qel::LiftedTag>&, const StateGraphGenerationOptions&);
template std::unique_ptr<StateGraph<qel::GroundTag>> generate_state_graph(TaskSearchContext<qel::GroundTag>&, const StateGraphGenerationOptions&);
template std::unique_ptr<StateGraph<qel::LiftedTag>> generate_state_graph(TaskSearchContext<qel::LiftedTag>&, const StateGraphGenerationOptions&);

}
