#pragma once

// The skeleton that the proof searches (the sketch search of ps/base, the
// module-program search of ps/ext/execution) share: their limits (the
// interrupt hook, the wall-time budget, the state budget) and the exception
// that stops them at one, the registry of the states they meet as proof-graph
// vertices, the proof-edge list, the goal memo, the refusal of a classifier
// over another task and its goal test, and the freezing of the proof graph
// with its four flags. Each search keeps only what it searches over:
// subgoals, execution steps.
//
// The tables that grow with the states met are flat (`NumberTable`): a
// search that stops at a limit or at Ctrl-C frees each of them as one block,
// not one node per state, so that its call returns soon after it stops.

#include "foundation/clock_pace.hpp"
#include "foundation/deadline.hpp"
#include "foundation/huge_page_allocator.hpp"
#include "graphs/static_graph.hpp"
#include "kr/search_guard.hpp"
#include "kr/uns/classify.hpp"
#include "ps/base/task_checks.hpp"
#include "qel/formalism/repository.hpp"
#include "qel/planning/state_view.hpp"

#include <boost/unordered/unordered_flat_map.hpp>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace talvo::kr::ps::proof_search
{

/// Thrown inside a search when a limit is reached; the search stops with
/// `status` and keeps what it found.
template<typename Status>
struct LimitReached
{
    Status status;
};

/// The limits of one search, read from its options when it starts: the
/// interrupt hook, the wall time from the start (`max_time`; none without
/// one) and the number of distinct states met (`max_num_states`). A search
/// checks them before each expansion and at each successor of it that it
/// tests with its rules, so that a state with thousands of successors stops
/// within one successor's tests. The state limit is exact: every check
/// compares the count. The clock, which both the time limit and the
/// interrupt hook are read by, is read at the checks that `zub::ClockPace`
/// says: once per 16 checks while they come fast.
template<typename Status>
class Limits
{
public:
    template<typename Options>
    explicit Limits(const Options& options) :
        m_max_num_states(options.max_num_states),
        m_deadline(options.max_time),
        m_pace(zub::ClockPace::Clock::now())
    {
    }

    /// Counts one check of the time limit and the interrupt hook; when the
    /// clock is due, reads it once for both: polls the interrupt hook, then
    /// `OUT_OF_TIME` once the budget is used up. A check that reads no clock
    /// throws nothing.
    void check_time()
    {
        if (!m_pace.is_due())
        {
            return;
        }
        const auto now = zub::ClockPace::Clock::now();
        m_pace.read_at(now);
        m_poll.poll(now);
        if (m_deadline.has_passed(now))
        {
            throw LimitReached<Status> { Status::OUT_OF_TIME };
        }
    }

    /// `OUT_OF_STATES` when `num_states` distinct states exceed the budget.
    void check_states(std::uint64_t num_states) const
    {
        if (num_states > m_max_num_states)
        {
            throw LimitReached<Status> { Status::OUT_OF_STATES };
        }
    }

    const zub::Deadline& deadline() const noexcept { return m_deadline; }

private:
    std::uint64_t m_max_num_states;
    zub::Deadline m_deadline;
    StopPoll m_poll;
    zub::ClockPace m_pace;
};

/// What a search keeps per state or vertex met, by its number: one
/// open-addressing table, freed as one block, on huge pages once it is large
/// (its entries are met at random positions).
template<typename Value>
using NumberTable = boost::unordered_flat_map<std::uint32_t, Value, boost::hash<std::uint32_t>, std::equal_to<std::uint32_t>, zub::HugePageAllocator<std::pair<const std::uint32_t, Value>>>;

/// The proof-graph vertex of each state a search met, numbered in order of
/// registration (vertex 0 the first); a state is found by its number `key`
/// and kept as `Value`.
template<typename Value>
class VertexRegistry
{
public:
    /// The vertex of the state numbered `key`, registered with `value` when
    /// new (true).
    std::pair<std::uint32_t, bool> emplace(std::uint32_t key, const Value& value)
    {
        const auto [entry, inserted] = m_vertex_of.emplace(key, static_cast<std::uint32_t>(m_values.size()));
        if (inserted)
        {
            m_values.push_back(value);
        }
        return { entry->second, inserted };
    }

    std::optional<std::uint32_t> find(std::uint32_t key) const
    {
        const auto found = m_vertex_of.find(key);
        if (found == m_vertex_of.end())
        {
            return std::nullopt;
        }
        return found->second;
    }

    std::uint32_t at(std::uint32_t key) const { return m_vertex_of.at(key); }

    const Value& operator[](std::uint32_t vertex) const { return m_values[vertex]; }
    std::size_t size() const noexcept { return m_values.size(); }

private:
    std::vector<Value> m_values;
    NumberTable<std::uint32_t> m_vertex_of;
};

/// An edge of a proof graph in the making, with what its label is made from.
template<typename Label>
struct ProofEdge
{
    std::uint32_t source;
    std::uint32_t target;
    Label label;
};

/// The goal test of each planning state, by state number, once it ran.
class GoalMemo
{
public:
    /// The memo of `state`, filled by `test()` on the first call.
    template<typename Test>
    bool get(std::uint32_t state, Test&& test)
    {
        if (state >= m_tests.size())
        {
            m_tests.resize(std::max<std::size_t>(state + 1, 2 * m_tests.size()), GoalTest::unknown);
        }
        if (m_tests[state] != GoalTest::unknown)
        {
            return m_tests[state] == GoalTest::holds;
        }
        const bool holds = test();
        m_tests[state] = holds ? GoalTest::holds : GoalTest::fails;
        return holds;
    }

private:
    enum class GoalTest : std::uint8_t
    {
        unknown,
        holds,
        fails,
    };

    std::vector<GoalTest> m_tests;
};

/// Refuses (`std::invalid_argument`, `require_task_layer`) the options'
/// classifier when it is over neither the task's formalism layer
/// `task_layer` nor one of its parents.
template<typename Options>
void require_classifier_of_task(const Options& options, const qel::formalism::Repository& task_layer)
{
    if (options.classifier)
    {
        base::require_task_layer(*options.classifier->get_repository().get_dl_repository()->get_formalism_repository(), task_layer, "classifier");
    }
}

/// Whether the options' classifier holds on the state; true without one.
template<typename T, typename Options, typename Builder, typename Denotations>
bool classifier_holds(const Options& options, const qel::planning::StateView<T>& state, Builder& builder, Denotations& denotations)
{
    if (!options.classifier)
    {
        return true;
    }
    const uns::EvaluationContext<T> context(state, builder, denotations);
    return uns::classify(options.classifier->get_repository(), options.classifier->get_index(), context);
}

/// The positions of a list of edges grouped by one endpoint of each (a
/// vertex below `num_vertices`, read by `endpoint(edge)`), each group in
/// list order: the group of vertex v is `positions[first[v]]` to
/// `positions[first[v + 1] - 1]`.
struct EdgeGroups
{
    std::vector<std::uint32_t> first;
    std::vector<std::uint32_t> positions;

    template<typename Edges, typename Endpoint>
    EdgeGroups(const Edges& edges, std::size_t num_vertices, Endpoint&& endpoint) : first(num_vertices + 1, 0), positions(edges.size())
    {
        for (const auto& edge : edges)
        {
            ++first[endpoint(edge) + 1];
        }
        for (std::size_t vertex = 0; vertex < num_vertices; ++vertex)
        {
            first[vertex + 1] += first[vertex];
        }
        auto next = first;
        for (std::uint32_t position = 0; position < edges.size(); ++position)
        {
            positions[next[endpoint(edges[position])]++] = position;
        }
    }
};

/// Which vertices reach a vertex marked in `reaches` (one entry a vertex) by
/// the edges, each read through its `source` and `target`; marked vertices
/// reach themselves. Iterative, linear in vertices and edges.
template<typename Edges>
std::vector<bool> reaching(std::vector<bool> reaches, const Edges& edges)
{
    const EdgeGroups incoming(edges, reaches.size(), [](const auto& edge) { return edge.target; });
    std::vector<std::uint32_t> frontier;
    for (std::uint32_t vertex = 0; vertex < reaches.size(); ++vertex)
    {
        if (reaches[vertex])
        {
            frontier.push_back(vertex);
        }
    }
    while (!frontier.empty())
    {
        const auto vertex = frontier.back();
        frontier.pop_back();
        for (auto position = incoming.first[vertex]; position < incoming.first[vertex + 1]; ++position)
        {
            const auto predecessor = edges[incoming.positions[position]].source;
            if (!reaches[predecessor])
            {
                reaches[predecessor] = true;
                frontier.push_back(predecessor);
            }
        }
    }
    return reaches;
}

/// The flags of a proof-graph vertex.
struct VertexFlags
{
    bool is_initial;
    bool is_goal;
    bool is_alive;
    bool is_unsolvable;
};

/// The proof graph with its flags: vertex 0 is the initial one, `goal` says
/// which vertices are goals, and a vertex is alive (a non-goal) or
/// unsolvable as a path of the graph leads or does not lead from it to a
/// vertex marked in `targets`. `vertex_label(vertex, flags)` and
/// `edge_label(edge)` make the labels; the graph numbers the edges source
/// by source, each vertex's out-edges in the order of the list, as freezing
/// a builder does. It is filled in place, its vertex labels taken without a
/// search (each vertex is another state), so that no builder is copied.
template<typename VertexLabel, typename EdgeLabel, typename Label, typename VertexLabelOf, typename EdgeLabelOf>
std::shared_ptr<graphs::StaticGraph<VertexLabel, EdgeLabel>>
freeze(const std::vector<bool>& goal, std::vector<bool> targets, std::vector<ProofEdge<Label>>& edges, VertexLabelOf&& vertex_label, EdgeLabelOf&& edge_label)
{
    using Graph = graphs::StaticGraph<VertexLabel, EdgeLabel>;
    const auto reaches = reaching(std::move(targets), edges);
    const EdgeGroups outgoing(edges, goal.size(), [](const auto& edge) { return edge.source; });
    return std::make_shared<Graph>(graphs::source_major_fill,
                                   [&](typename Graph::SourceMajorAppender& appender)
                                   {
                                       for (std::uint32_t vertex = 0; vertex < goal.size(); ++vertex)
                                       {
                                           appender.add_distinct_vertex(vertex_label(vertex,
                                                                                     VertexFlags { .is_initial = vertex == 0,
                                                                                                   .is_goal = goal[vertex],
                                                                                                   .is_alive = !goal[vertex] && reaches[vertex],
                                                                                                   .is_unsolvable = !reaches[vertex] }));
                                       }
                                       for (const auto position : outgoing.positions)
                                       {
                                           auto& edge = edges[position];
                                           appender.add_directed_edge(edge.source, edge.target, edge_label(edge));
                                       }
                                   });
}

}
