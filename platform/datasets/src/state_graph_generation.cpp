#include "state_space_expansion.hpp"

#include "foundation/deadline.hpp"
#include "qel/planning/search_components.hpp"
#include "qel/planning/state_repository.hpp"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <functional>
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
/// repository. A repository that starts empty numbers its states in the order
/// the expansion meets them, as the graph numbers its vertices: while every
/// state got the vertex of its own number no table is kept, and the first
/// state that did not fills one (dense, so a table serves).
class VertexNumbering
{
public:
    std::optional<graphs::VertexIndex> find(std::uint32_t state) const
    {
        if (m_is_identity)
        {
            return state < m_num_vertices ? std::optional<graphs::VertexIndex>(state) : std::nullopt;
        }
        if (state < m_vertices.size() && m_vertices[state] != absent)
        {
            return m_vertices[state];
        }
        return std::nullopt;
    }

    void insert(std::uint32_t state, graphs::VertexIndex vertex)
    {
        if (m_is_identity && state == vertex && vertex == m_num_vertices)
        {
            ++m_num_vertices;
            return;
        }
        if (m_is_identity)
        {
            m_is_identity = false;
            m_vertices.resize(m_num_vertices);
            for (std::uint32_t known = 0; known < m_num_vertices; ++known)
            {
                m_vertices[known] = known;
            }
        }
        if (state >= m_vertices.size())
        {
            m_vertices.resize(std::max<std::size_t>(state + 1, 2 * m_vertices.size()), absent);
        }
        m_vertices[state] = vertex;
    }

private:
    static constexpr graphs::VertexIndex absent = std::numeric_limits<graphs::VertexIndex>::max();
    bool m_is_identity = true;
    std::uint32_t m_num_vertices = 0;  ///< while the numbering is the identity
    std::vector<graphs::VertexIndex> m_vertices;
};

/// The position of each action's edge label in the graph's store, by action
/// number, with the cost it was made for: an action's cost is mostly the same
/// in every state, so most edges need no look-up of their label.
class EdgeLabelPositions
{
public:
    template<typename Appender, typename MakeLabel>
    std::uint32_t get(std::uint32_t action, double cost, Appender& graph, MakeLabel&& make_label)
    {
        if (action >= m_entries.size())
        {
            m_entries.resize(std::max<std::size_t>(action + 1, 2 * m_entries.size()));
        }
        auto& entry = m_entries[action];
        // Compared bit for bit: a label per distinct payload is always right.
        if (!entry.position || std::bit_cast<std::uint64_t>(entry.cost) != std::bit_cast<std::uint64_t>(cost))
        {
            entry = Entry { graph.intern_edge_property(make_label()), cost };
        }
        return *entry.position;
    }

private:
    struct Entry
    {
        std::optional<std::uint32_t> position;
        double cost = 0.0;
    };

    std::vector<Entry> m_entries;
};

/// Breadth-first expansion from the initial state. Vertices are numbered in
/// order of discovery, so expanding them in index order is the FIFO order;
/// every applicable action gives an edge, self-loops and parallel edges
/// included. Edges therefore come source-major and go straight into the
/// static graph. The clock is read before each expansion where there is a
/// time limit and, inside one, at every `qel::planning::successors_per_stop_check`
/// successors. The stop poll is polled between expansions (by count of the
/// transitions met where no limit reads the clock) and, when an expansion
/// stopped because it was due, between the parts of that expansion, where
/// the repository's lock is not held; the expansion then goes on.
///
/// The expansion holds its own handles to the repository and the successor
/// generator, taken when the call began (`ExpansionComponents`): a check that
/// calls into the context, or replaces its members, leaves no reference of
/// the expansion dangling.
template<typename T>
class StateSpaceExpansion
{
public:
    StateSpaceExpansion(const ExpansionComponents<T>& components, const StateGraphGenerationOptions& options, zub::StopPoll& poll, StateGraphAppender<T>& graph) :
        m_graph(graph),
        m_repository(components.state_repository),
        m_successor_generator(*components.successor_generator),
        m_max_num_states(options.max_num_states),
        m_deadline(options.max_time),
        m_has_time_limit(options.max_time.has_value()),
        m_poll(poll)
    {
        if (m_has_time_limit || m_poll.has_check())
        {
            m_must_stop = [this]
            {
                const auto now = zub::StopPoll::Clock::now();
                return m_deadline.has_passed(now) || m_poll.is_due(now);
            };
        }
    }

    StateSpaceExpansion(const StateSpaceExpansion&) = delete;
    StateSpaceExpansion& operator=(const StateSpaceExpansion&) = delete;

    SearchStatus run()
    {
        if (!try_add_vertex(m_repository->get_or_create_initial_state().get_index()))
        {
            return SearchStatus::OUT_OF_STATES;
        }
        for (graphs::VertexIndex vertex = 0; vertex < m_graph.get_num_vertices(); ++vertex)
        {
            if (m_has_time_limit)
            {
                const auto now = zub::StopPoll::Clock::now();
                if (m_deadline.has_passed(now))
                {
                    return SearchStatus::OUT_OF_TIME;
                }
                m_poll.poll(now);
            }
            else
            {
                // An expansion costs about as much as a few of its transitions.
                m_poll.tick(1 + m_transitions.size());
            }
            if (!expand(vertex))
            {
                return m_has_room ? SearchStatus::OUT_OF_TIME : SearchStatus::OUT_OF_STATES;
            }
        }
        return SearchStatus::COMPLETED;
    }

private:
    /// False when a successor would be one state too many (`m_has_room`
    /// false) or the deadline passed during the expansion; the edges found
    /// before stay.
    bool expand(graphs::VertexIndex vertex)
    {
        // By numbers, not views: a view per successor would cost a share of
        // the repository and a look-up of its action.
        const auto state = m_graph.get_vertex_property(vertex).state.get_index();
        bool is_whole = true;
        // Stopped for the deadline or for a poll that is due: the poll runs
        // here, outside the repository's lock, and the expansion goes on
        // where it stopped.
        while (!m_repository->get_or_create_transitions(state, m_transitions, m_must_stop))
        {
            const auto now = zub::StopPoll::Clock::now();
            if (m_deadline.has_passed(now))
            {
                is_whole = false;
                break;
            }
            m_poll.poll(now);
        }
        // The vertex's edges are added in one go, once their targets are known.
        m_targets.clear();
        m_labels.clear();
        for (const auto& transition : m_transitions)
        {
            auto target = m_vertices.find(transition.successor);
            if (!target)
            {
                target = try_add_vertex(transition.successor);
                if (!target)
                {
                    m_has_room = false;
                    break;
                }
            }
            m_targets.push_back(*target);
            m_labels.push_back(m_edge_labels.get(transition.action,
                                                 transition.cost,
                                                 m_graph,
                                                 [&] { return StateGraphEdgeLabel { .action = m_successor_generator.get_action(transition.action), .cost = transition.cost }; }));
        }
        m_graph.add_directed_edges_at(vertex, m_targets, m_labels);
        return is_whole && m_has_room;
    }

    /// Each state gets one vertex, so vertex labels are distinct.
    std::optional<graphs::VertexIndex> try_add_vertex(std::uint32_t state)
    {
        if (m_graph.get_num_vertices() >= m_max_num_states)
        {
            return std::nullopt;
        }
        const auto vertex = m_graph.add_distinct_vertex(StateGraphVertexLabel<T> { .state = StateView<T>(zub::Index<qel::planning::State<T>>(state), m_repository) });
        m_vertices.insert(state, vertex);
        return vertex;
    }

    StateGraphAppender<T>& m_graph;
    std::shared_ptr<qel::planning::StateRepository<T>> m_repository;
    const qel::planning::SuccessorGenerator<T>& m_successor_generator;
    std::uint64_t m_max_num_states;
    zub::Deadline m_deadline;
    bool m_has_time_limit;
    zub::StopPoll& m_poll;
    /// Whether an expansion must stop for the deadline or the poll; empty
    /// without either: the expansions then ask nothing.
    std::function<bool()> m_must_stop;
    bool m_has_room = true;
    VertexNumbering m_vertices;
    EdgeLabelPositions m_edge_labels;
    std::vector<qel::planning::Transition> m_transitions;
    std::vector<graphs::VertexIndex> m_targets;
    std::vector<std::uint32_t> m_labels;
};
}

template<typename T>
StateGraphGenerationResult<T> expand_state_space(const ExpansionComponents<T>& components, const StateGraphGenerationOptions& options, zub::StopPoll& poll)
{
    auto status = SearchStatus::COMPLETED;
    auto graph = std::make_unique<StateGraph<T>>(graphs::source_major_fill,
                                                 [&](StateGraphAppender<T>& appender) { status = StateSpaceExpansion<T>(components, options, poll, appender).run(); });
    return StateGraphGenerationResult<T> { .graph = std::move(graph), .status = status };
}

template<typename T>
StateGraphGenerationResult<T> generate_state_graph_result(TaskSearchContext<T>& context, const StateGraphGenerationOptions& options, const zub::StopCheck& stop_check)
{
    const ExpansionComponents<T> components(context);
    zub::StopPoll poll(stop_check);
    return expand_state_space(components, options, poll);
}

template<typename T>
std::unique_ptr<StateGraph<T>> generate_state_graph(TaskSearchContext<T>& context, const StateGraphGenerationOptions& options, const zub::StopCheck& stop_check)
{
    return generate_state_graph_result(context, options, stop_check).graph;
}

template StateGraphGenerationResult<qel::GroundTag>
expand_state_space(const ExpansionComponents<qel::GroundTag>&, const StateGraphGenerationOptions&, zub::StopPoll&);
template StateGraphGenerationResult<qel::LiftedTag>
expand_state_space(const ExpansionComponents<qel::LiftedTag>&, const StateGraphGenerationOptions&, zub::StopPoll&);
template StateGraphGenerationResult<qel::GroundTag>
generate_state_graph_result(TaskSearchContext<qel::GroundTag>&, const StateGraphGenerationOptions&, const zub::StopCheck&);
template StateGraphGenerationResult<qel::LiftedTag>
generate_state_graph_result(TaskSearchContext<qel::LiftedTag>&, const StateGraphGenerationOptions&, const zub::StopCheck&);
template std::unique_ptr<StateGraph<qel::GroundTag>> generate_state_graph(TaskSearchContext<qel::GroundTag>&, const StateGraphGenerationOptions&, const zub::StopCheck&);
template std::unique_ptr<StateGraph<qel::LiftedTag>> generate_state_graph(TaskSearchContext<qel::LiftedTag>&, const StateGraphGenerationOptions&, const zub::StopCheck&);

}
