#include "kr/ps/base/search.hpp"

#include "graphs/edge_cycle.hpp"
#include "identities.hpp"
#include "kr/dl/semantics/builder.hpp"
#include "kr/dl/semantics/denotation_repository.hpp"
#include "kr/ps/transitions.hpp"
#include "ps/base/first_rule.hpp"
#include "ps/base/task_checks.hpp"
#include "ps/proof_search.hpp"
#include "qel/planning/search_components.hpp"
#include "qel/planning/state_repository.hpp"
#include "qel/planning/task.hpp"

#include <boost/unordered/unordered_flat_set.hpp>

#include <algorithm>
#include <bit>
#include <memory>
#include <optional>
#include <random>
#include <span>
#include <tuple>
#include <utility>
#include <vector>

namespace talvo::kr::ps::base
{

namespace
{
using RuleIndex = zub::Index<Rule<BaseFamilyTag>>;

/// Where a rule is absent in the proof graph's edge keys.
constexpr std::uint64_t no_rule_key = ~std::uint64_t { 0 };

using LimitReached = proof_search::LimitReached<SketchProofStatus>;

/// A subgoal search over planning transitions from each root, guided by the
/// sketch's rules (see the README's sketch search section). States are
/// handled by their numbers in the task's state repository; proof-graph
/// vertices are numbered in order of insertion, vertex 0 the initial state.
template<typename T>
class SketchSearch
{
public:
    SketchSearch(const TaskContext<T>& task_context, SketchView sketch, const SketchSearchOptions<T>& options) :
        m_search_context(task_context.search_context),
        m_sketch(sketch),
        m_options(options),
        m_random(options.random_seed),
        m_limits(options)
    {
        if (!m_search_context)
        {
            throw_task_search_context_missing();
        }
        datasets::require_complete(*m_search_context);
        m_states = m_search_context->state_repository;
        m_generator = m_search_context->successor_generator;
        m_task = m_search_context->task;
        const auto& task_layer = *m_task->get_repository();
        require_task_layer(*sketch.get_repository().get_dl_repository()->get_formalism_repository(), task_layer, "sketch");
        proof_search::require_classifier_of_task(options, task_layer);
        require_task_policy(sketch, *task_context.domain_context->base_repository, "sketch", "Base");
        m_denotations = std::make_shared<kr::dl::semantics::DenotationRepository>(m_task->get_repository(), identities::next_library_repository());
    }

    SketchProofResults<T> run()
    {
        SketchProofResults<T> results;
        const auto initial = m_states->get_or_create_initial_state().get_index();
        see(initial);
        vertex_of(initial);
        if (is_goal(initial))
        {
            results.status = SketchProofStatus::SUCCESS;
        }
        else
        {
            results.status = m_options.universal ? universal(results) : existential(results);
        }
        results.graph = freeze();
        auto statistics = std::make_shared<SketchSearchStatistics>(m_statistics);
        statistics->registered = m_num_seen;
        statistics->seconds = std::chrono::duration<double>(m_limits.deadline().elapsed()).count();
        results.statistics = std::move(statistics);
        return results;
    }

private:
    struct Parent
    {
        std::uint32_t state;
        std::uint32_t action;
        double cost;
    };

    /// A state that ends the subgoal search from a root: a goal state, or
    /// one where a rule holds on (root, state); `rule` is the first such
    /// rule, none for a goal state where no rule holds.
    struct Subgoal
    {
        std::uint32_t state;
        std::optional<RuleIndex> rule;
    };

    /// Where a root's subgoals are in the list of all roots' subgoals.
    struct SubgoalList
    {
        std::size_t start;
        std::size_t size;
    };

    /// What a proof edge's label is made from.
    struct EdgeData
    {
        std::uint32_t action;
        double cost;
        std::optional<RuleIndex> rule;
    };

    /// The breadth-first search from one root, stopped after any transition
    /// and resumed later. It hands out the root's subgoals one at a time in
    /// the order in which it meets them, tests each successor as it is
    /// generated, and never expands the layer that holds the first subgoal:
    /// once the layer before it is expanded, the root has no more subgoals.
    struct Frontier
    {
        explicit Frontier(std::uint32_t root_state) : root(root_state), layer { root_state } { parents.emplace(root_state, Parent { root_state, 0, 0.0 }); }

        std::uint32_t root;
        /// The breadth-first tree: every state met, with the transition
        /// that met it first (the root's own entry points to itself).
        proof_search::NumberTable<Parent> parents;
        std::vector<std::uint32_t> layer;
        std::size_t next_in_layer = 0;
        std::vector<std::uint32_t> next_layer;
        /// The transitions of the state in expansion, the first `next_transition` handled.
        std::uint32_t expanding = 0;
        std::vector<qel::planning::Transition> transitions;
        std::size_t next_transition = 0;
        /// A subgoal was met: the current layer is the last one expanded.
        bool found = false;
        /// The root's side of the rule tests, once one ran.
        std::optional<kr::dl::semantics::EvaluationContext<BaseFamilyTag, T>> root_context;
    };

    /// A root on the path of the existential search, with its subgoal
    /// search in progress.
    struct Frame
    {
        std::uint32_t vertex;
        Frontier frontier;
        bool started = false;
    };

    /// The existential search: depth first over the roots, each root's
    /// subgoals asked for one at a time; a subgoal met before as a root is
    /// skipped (it is on the path, or failed). A root without subgoals is
    /// a dead end.
    SketchProofStatus existential(SketchProofResults<T>& results)
    {
        std::vector<Frame> path;
        path.push_back(Frame { 0, Frontier(m_vertices[0]) });
        mark_expanded(0);
        try
        {
            while (!path.empty())
            {
                auto& frame = path.back();
                if (!frame.started)
                {
                    check_limits();
                    frame.started = true;
                    ++m_statistics.roots;
                }
                const auto subgoal = next_subgoal(frame.frontier);
                if (!subgoal)
                {
                    if (!frame.frontier.found)
                    {
                        results.deadend_states.push_back(frame.vertex);
                    }
                    path.pop_back();
                    continue;
                }
                const auto vertex = add_path(*subgoal, frame.frontier.parents);
                if (is_expanded(vertex))
                {
                    continue;
                }
                if (is_goal(subgoal->state))
                {
                    return SketchProofStatus::SUCCESS;
                }
                mark_expanded(vertex);
                path.push_back(Frame { vertex, Frontier(subgoal->state) });
            }
        }
        catch (const LimitReached& limit)
        {
            for (auto frame = path.rbegin(); frame != path.rend(); ++frame)
            {
                results.open_states.push_back(frame->vertex);
            }
            return limit.status;
        }
        return SketchProofStatus::FAILURE;
    }

    /// The universal search: every root it reaches is expanded with all its
    /// subgoals (goal roots are leaves); it succeeds when no root is a dead
    /// end and the roots never lead back to themselves.
    SketchProofStatus universal(SketchProofResults<T>& results)
    {
        std::vector<std::uint32_t> stack { 0 };
        std::optional<std::uint32_t> current;
        try
        {
            while (!stack.empty())
            {
                const auto root = stack.back();
                if (is_expanded(root))
                {
                    stack.pop_back();
                    continue;
                }
                if (is_goal(m_vertices[root]))
                {
                    mark_expanded(root);
                    stack.pop_back();
                    continue;
                }
                check_limits();
                stack.pop_back();
                current = root;
                mark_expanded(root);
                ++m_statistics.roots;
                auto subgoals = all_subgoals(root);
                current.reset();
                if (subgoals.empty())
                {
                    results.deadend_states.push_back(root);
                    continue;
                }
                for (auto subgoal = subgoals.rbegin(); subgoal != subgoals.rend(); ++subgoal)
                {
                    stack.push_back(*subgoal);
                }
                m_root_subgoals.emplace(root, SubgoalList { m_subgoal_lists.size(), subgoals.size() });
                m_subgoal_lists.insert(m_subgoal_lists.end(), subgoals.begin(), subgoals.end());
            }
        }
        catch (const LimitReached& limit)
        {
            // Each open root once, in the order the search would have taken them.
            std::vector<bool> listed(m_vertices.size(), false);
            const auto list = [&](std::uint32_t vertex)
            {
                if (!listed[vertex])
                {
                    listed[vertex] = true;
                    results.open_states.push_back(vertex);
                }
            };
            if (current)
            {
                list(*current);
            }
            for (auto entry = stack.rbegin(); entry != stack.rend(); ++entry)
            {
                if (!is_expanded(*entry))
                {
                    list(*entry);
                }
            }
            return limit.status;
        }
        results.cycle = find_root_cycle();
        return results.deadend_states.empty() && results.cycle.empty() ? SketchProofStatus::SUCCESS : SketchProofStatus::FAILURE;
    }

    /// Every subgoal vertex of `root` in the order met, their paths added to
    /// the proof graph; none for a dead end.
    std::vector<std::uint32_t> all_subgoals(std::uint32_t root)
    {
        Frontier frontier(m_vertices[root]);
        std::vector<std::uint32_t> subgoals;
        while (const auto subgoal = next_subgoal(frontier))
        {
            subgoals.push_back(add_path(*subgoal, frontier.parents));
        }
        return subgoals;
    }

    /// The frontier's next subgoal, or none when the root has no more. Every
    /// limit is checked before each expansion and at each new successor,
    /// before its rule tests: an expansion tests the rules on each of its
    /// successors, which takes long when a state has thousands of them. With
    /// `shuffle_choice_points` each layer is visited, and each state's
    /// successors are generated, in an order drawn from the search's
    /// generator.
    std::optional<Subgoal> next_subgoal(Frontier& frontier)
    {
        while (true)
        {
            while (frontier.next_transition < frontier.transitions.size())
            {
                const auto& transition = frontier.transitions[frontier.next_transition++];
                if (!frontier.parents.emplace(transition.successor, Parent { frontier.expanding, transition.action, transition.cost }).second)
                {
                    continue;
                }
                see(transition.successor);
                check_limits();
                const auto rule = first_compatible_rule(frontier, transition.successor);
                if (rule || is_goal(transition.successor))
                {
                    frontier.found = true;
                    return Subgoal { transition.successor, rule };
                }
                if (!frontier.found)
                {
                    frontier.next_layer.push_back(transition.successor);
                }
            }
            if (frontier.next_in_layer < frontier.layer.size())
            {
                check_limits();
                ++m_statistics.expanded;
                frontier.expanding = frontier.layer[frontier.next_in_layer++];
                m_states->get_or_create_transitions(frontier.expanding, frontier.transitions);
                frontier.next_transition = 0;
                if (m_options.shuffle_choice_points)
                {
                    std::shuffle(frontier.transitions.begin(), frontier.transitions.end(), m_random);
                }
                continue;
            }
            if (frontier.found || frontier.next_layer.empty())
            {
                return std::nullopt;
            }
            frontier.layer.swap(frontier.next_layer);
            frontier.next_layer.clear();
            frontier.next_in_layer = 0;
            if (m_options.shuffle_choice_points)
            {
                std::shuffle(frontier.layer.begin(), frontier.layer.end(), m_random);
            }
        }
    }

    /// Adds the breadth-first tree path from the root to the subgoal, each
    /// transition labelled with the subgoal's rule; returns the subgoal's
    /// vertex.
    std::uint32_t add_path(const Subgoal& subgoal, const proof_search::NumberTable<Parent>& parents)
    {
        std::vector<std::pair<std::uint32_t, Parent>> steps;
        for (auto state = subgoal.state;;)
        {
            const auto& parent = parents.at(state);
            if (parent.state == state)
            {
                break;
            }
            steps.emplace_back(state, parent);
            state = parent.state;
        }
        const auto rule_key = subgoal.rule ? std::uint64_t { subgoal.rule->value } : no_rule_key;
        for (auto step = steps.rbegin(); step != steps.rend(); ++step)
        {
            const auto source = vertex_of(step->second.state);
            const auto target = vertex_of(step->first);
            const auto key = std::make_tuple(source, target, step->second.action, std::bit_cast<std::uint64_t>(step->second.cost), rule_key);
            if (m_edge_keys.insert(key).second)
            {
                m_edges.push_back(proof_search::ProofEdge<EdgeData> { source, target, EdgeData { step->second.action, step->second.cost, subgoal.rule } });
            }
        }
        return vertex_of(subgoal.state);
    }

    /// The first rule of the sketch that holds on (root, target). The
    /// root's side of the first test is kept in the frontier, with the atom
    /// lists it made, for the tests of the later targets.
    std::optional<RuleIndex> first_compatible_rule(Frontier& frontier, std::uint32_t target)
    {
        const auto context = frontier.root_context ? TransitionContext<T>(*frontier.root_context, view(target))
                                                   : TransitionContext<T>(view(frontier.root), view(target), m_builder, *m_denotations);
        const auto found = first_rule_that_holds(m_sketch, context);
        if (!frontier.root_context)
        {
            frontier.root_context.emplace(context.get_source_context());
        }
        return found;
    }

    /// The task's goal test, and the classifier's when the options carry one.
    bool is_goal(std::uint32_t state)
    {
        return m_goals.get(state, [&] { return m_task->is_goal(view(state)) && proof_search::classifier_holds(m_options, view(state), m_builder, *m_denotations); });
    }

    /// The first cycle of the graph of roots (an edge from each root to each
    /// of its subgoals, in subgoal order) that the graphs' cycle finder
    /// meets, searching depth first from vertex 0: the closed list of
    /// vertices from the back edge's target round to it again; empty when
    /// there is none. Every root is reached from vertex 0, so the searches
    /// from later vertices find no back edge.
    std::vector<std::uint32_t> find_root_cycle() const
    {
        using RootGraph = graphs::StaticGraph<std::uint8_t, std::uint8_t>;
        const auto num_vertices = static_cast<std::uint32_t>(m_vertices.size());
        const RootGraph roots(graphs::source_major_fill,
                              [&](RootGraph::SourceMajorAppender& appender)
                              {
                                  for (std::uint32_t vertex = 0; vertex < num_vertices; ++vertex)
                                  {
                                      appender.add_vertex(0);
                                  }
                                  const auto label = appender.intern_edge_property(0);
                                  std::vector<std::uint32_t> labels;
                                  for (std::uint32_t vertex = 0; vertex < num_vertices; ++vertex)
                                  {
                                      const auto found = m_root_subgoals.find(vertex);
                                      if (found == m_root_subgoals.end())
                                      {
                                          continue;
                                      }
                                      const auto subgoals = std::span(m_subgoal_lists).subspan(found->second.start, found->second.size);
                                      labels.assign(subgoals.size(), label);
                                      appender.add_directed_edges_at(vertex, subgoals, labels);
                                  }
                              });
        return graphs::find_vertex_cycle(roots);
    }

    /// The proof graph with its flags: a goal vertex is reachable from a
    /// vertex when a path of the graph leads to it.
    std::shared_ptr<SketchProofGraph<T>> freeze()
    {
        const auto num_vertices = m_vertices.size();
        std::vector<bool> goal(num_vertices);
        for (std::uint32_t vertex = 0; vertex < num_vertices; ++vertex)
        {
            goal[vertex] = is_goal(m_vertices[vertex]);
        }
        const auto& policies = m_sketch.get_repository();
        return proof_search::freeze<SketchProofVertexLabel<T>, SketchProofEdgeLabel>(
            goal,
            goal,
            m_edges,
            [&](std::uint32_t vertex, const proof_search::VertexFlags& flags)
            {
                return SketchProofVertexLabel<T> { .state = view(m_vertices[vertex]),
                                                   .is_initial = flags.is_initial,
                                                   .is_goal = flags.is_goal,
                                                   .is_alive = flags.is_alive,
                                                   .is_unsolvable = flags.is_unsolvable };
            },
            [&](const proof_search::ProofEdge<EdgeData>& edge)
            {
                return SketchProofEdgeLabel { .transition = datasets::StateGraphEdgeLabel { .action = m_generator->get_action(edge.label.action), .cost = edge.label.cost },
                                              .rule = edge.label.rule ? std::optional<RuleView>(RuleView(policies, *edge.label.rule)) : std::nullopt };
            });
    }

    /// Counts a state the first time this search meets it.
    void see(std::uint32_t state)
    {
        if (state >= m_seen.size())
        {
            m_seen.resize(std::max<std::size_t>(state + 1, 2 * m_seen.size()), false);
        }
        if (!m_seen[state])
        {
            m_seen[state] = true;
            ++m_num_seen;
        }
    }

    /// Stops the search at the interrupt hook's word, the time limit or the
    /// state limit; the state limit is compared at every check, the clock
    /// read as `Limits::check_time` says.
    void check_limits()
    {
        m_limits.check_time();
        m_limits.check_states(m_num_seen);
    }

    std::uint32_t vertex_of(std::uint32_t state) { return m_vertices.emplace(state, state).first; }

    bool is_expanded(std::uint32_t vertex) const { return vertex < m_expanded.size() && m_expanded[vertex]; }

    void mark_expanded(std::uint32_t vertex)
    {
        if (vertex >= m_expanded.size())
        {
            m_expanded.resize(m_vertices.size(), false);
        }
        m_expanded[vertex] = true;
    }

    StateView<T> view(std::uint32_t state) const { return StateView<T>(zub::Index<qel::planning::State<T>>(state), m_states); }

    std::shared_ptr<datasets::TaskSearchContext<T>> m_search_context;
    std::shared_ptr<qel::planning::StateRepository<T>> m_states;
    std::shared_ptr<qel::planning::SuccessorGenerator<T>> m_generator;
    std::shared_ptr<qel::planning::Task<T>> m_task;
    SketchView m_sketch;
    SketchSearchOptions<T> m_options;
    kr::dl::semantics::Builder m_builder;
    std::shared_ptr<kr::dl::semantics::DenotationRepository> m_denotations;
    std::mt19937_64 m_random;
    proof_search::Limits<SketchProofStatus> m_limits;
    SketchSearchStatistics m_statistics;
    std::vector<bool> m_seen;
    std::uint64_t m_num_seen = 0;
    /// The goal test of each state met, by state number.
    proof_search::GoalMemo m_goals;
    /// The vertex of each state in the proof graph, by state number.
    proof_search::VertexRegistry<std::uint32_t> m_vertices;
    std::vector<bool> m_expanded;
    std::vector<proof_search::ProofEdge<EdgeData>> m_edges;
    /// (source, target, action, cost bits, rule or `no_rule_key`) of every edge.
    boost::unordered_flat_set<std::tuple<std::uint32_t, std::uint32_t, std::uint32_t, std::uint64_t, std::uint64_t>> m_edge_keys;
    /// The subgoal vertices of each root of the universal search that has
    /// subgoals, one root's after another, and where each root's are.
    std::vector<std::uint32_t> m_subgoal_lists;
    proof_search::NumberTable<SubgoalList> m_root_subgoals;
};
}

template<typename T>
SketchProofResults<T> find_solution(std::shared_ptr<TaskContext<T>> task_context, SketchView sketch, const SketchSearchOptions<T>& options)
{
    // On the heap: the search's state takes 5 KiB (its random engine alone
    // 2.5 KiB), which the evaluations below it need on a thread of a small
    // stack (32 KiB in all on the smallest that Python allows).
    return std::make_unique<SketchSearch<T>>(*task_context, sketch, options)->run();
}

template SketchProofResults<qel::GroundTag> find_solution(std::shared_ptr<TaskContext<qel::GroundTag>>, SketchView, const SketchSearchOptions<qel::GroundTag>&);
template SketchProofResults<qel::LiftedTag> find_solution(std::shared_ptr<TaskContext<qel::LiftedTag>>, SketchView, const SketchSearchOptions<qel::LiftedTag>&);

}
