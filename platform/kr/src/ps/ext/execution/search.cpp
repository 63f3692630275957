#include "kr/ps/ext/execution/search.hpp"

#include "kr/ps/ext/execution/proof_graph_cycles.hpp"
#include "kr/ps/ext/execution/successor_expander.hpp"
#include "ps/proof_search.hpp"
#include "qel/planning/state_repository.hpp"
#include "qel/planning/task.hpp"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <optional>
#include <random>
#include <unordered_map>
#include <utility>
#include <vector>

namespace talvo::kr::ps::ext
{

// The module-program search (the kr library's): a depth-first search over
// the execution states of the program with an explicit stack, one vertex per
// execution state in discovery order (vertex 0 the initial state), each
// expanded at most once with the successor expander's steps:
// - an internal state's alternatives are its "applied" and "restored_caller"
//   steps in the order load, choose, control; its "success" step makes it a
//   success state (with a classifier, only where the classifier holds);
// - an external state's alternatives are the steps of the first matching
//   rule of each labeled successor, in the successor generator's order.
// An expanded state without alternatives that is no success state is a dead
// end, unless the call-depth bound cut a call there: a state with a cut call
// was not explored to its end, so it is open, and a search that ends without
// a solution after a cut has reached a bound (OUT_OF_STATES), not refuted
// the program. A state with more than one alternative is a choice point; with
// `shuffle_choice_points` its alternatives are shuffled. Every alternative
// considered adds an edge, also one to a state on the current path (a cycle)
// or one already failed.
// Existential: the first alternative leading to a new state is followed;
// the first success state ends the search. Universal: an internal state
// needs one solved alternative, an external one all of them; a state on the
// current path fails the branch that reaches it.

namespace
{
/// Thrown inside the search when a limit is reached; the search stops with
/// `status` and reports the current path.
using LimitReached = proof_search::LimitReached<ModuleProgramProofStatus>;

/// One way on from an expanded state.
template<typename T>
struct Alternative
{
    ExecutionStateView<T> target;
    std::optional<ModuleProgramProofStateTransition> transition;
    std::optional<RuleVariantView> rule;
    /// A choose step: following it counts one binding attempt.
    bool binding = false;
};

/// What the search knows of a vertex: on the current path, failed, solved.
enum class Mark : std::uint8_t
{
    open,
    failed,
    solved,
};

/// A vertex on the current path with its alternatives, of which the first
/// `next` have been considered; `waiting` while the state that the last one
/// leads to is searched.
template<typename T>
struct Frame
{
    std::uint32_t vertex;
    std::vector<Alternative<T>> alternatives {};
    std::size_t next = 0;
    bool expanded = false;
    /// Universal search at an external state: every alternative must succeed.
    bool obligations = false;
    bool waiting = false;
};

template<typename T>
class ModuleProgramSearch
{
public:
    ModuleProgramSearch(std::shared_ptr<TaskContext<T>> task_context, ExtPolicyView<ModuleProgram> program, const ModuleProgramSearchOptions<T>& options) :
        m_options(options),
        m_task_context(task_context),
        m_expander(std::move(task_context), program),
        m_random(options.random_seed),
        m_limits(options)
    {
        const auto& task = *m_task_context->execution_repository->get_state_repository()->get_task();
        proof_search::require_classifier_of_task(m_options, *task.get_repository());
    }

    ModuleProgramProofResults<T> run()
    {
        ModuleProgramProofResults<T> results;
        std::vector<Frame<T>> stack;
        try
        {
            add_vertex(m_expander.initial_state());
            stack.push_back(Frame<T> { .vertex = 0 });
            m_limits.check_states(m_vertices.size());
            results.status = m_options.universal ? universal(stack) : existential(stack);
        }
        catch (const LimitReached& limit)
        {
            results.status = limit.status;
            for (const auto& frame : stack)
            {
                results.open_states.push_back(frame.vertex);
            }
        }
        if (!m_cut.empty())
        {
            results.open_states.insert(results.open_states.end(), m_cut.begin(), m_cut.end());
            if (results.status == ModuleProgramProofStatus::FAILURE)
            {
                results.status = ModuleProgramProofStatus::OUT_OF_STATES;
            }
        }
        std::sort(results.open_states.begin(), results.open_states.end());
        results.open_states.erase(std::unique(results.open_states.begin(), results.open_states.end()), results.open_states.end());
        if (results.status == ModuleProgramProofStatus::SUCCESS)
        {
            write_plan(results, stack);
        }
        std::sort(m_deadends.begin(), m_deadends.end());
        results.deadend_states = std::move(m_deadends);
        results.graph = freeze();
        if (results.status == ModuleProgramProofStatus::FAILURE)
        {
            for (const auto edge : graphs::find_edge_cycle(*results.graph))
            {
                results.cycle.push_back(edge);
            }
        }
        results.num_choice_points = m_num_choice_points;
        results.num_binding_attempts = m_num_binding_attempts;
        results.num_backtracks = m_num_backtracks;
        return results;
    }

private:
    ModuleProgramProofStatus existential(std::vector<Frame<T>>& stack)
    {
        while (!stack.empty())
        {
            const auto top = stack.size() - 1;
            if (!stack[top].expanded)
            {
                expand(stack[top]);
                if (m_success[stack[top].vertex])
                {
                    return ModuleProgramProofStatus::SUCCESS;
                }
            }
            // Every state met before and not on the path has failed: the
            // search would have ended at a success below it.
            if (!descend(stack, top, [](Mark) { return false; }))
            {
                settle(stack, Mark::failed);
            }
        }
        return ModuleProgramProofStatus::FAILURE;
    }

    ModuleProgramProofStatus universal(std::vector<Frame<T>>& stack)
    {
        while (!stack.empty())
        {
            const auto top = stack.size() - 1;
            auto& frame = stack[top];
            if (!frame.expanded)
            {
                expand(frame);
                if (m_success[frame.vertex] || frame.alternatives.empty())
                {
                    settle(stack, m_success[frame.vertex] ? Mark::solved : Mark::failed);
                    continue;
                }
                frame.obligations = get_phase(m_vertices[frame.vertex]) == ExecutionPhase::EXTERNAL;
            }
            if (frame.waiting)
            {
                frame.waiting = false;
                if (const auto settled = outcome(frame, m_marks[target_of(frame)]))
                {
                    settle(stack, *settled);
                    continue;
                }
            }
            std::optional<Mark> settled;
            if (descend(stack, top, [&](Mark mark) { return (settled = outcome(stack[top], mark)).has_value(); }))
            {
                continue;
            }
            // An internal state whose alternatives all failed fails; an
            // external one whose obligations all succeeded is solved.
            settle(stack, settled.value_or(stack[top].obligations ? Mark::solved : Mark::failed));
        }
        return m_marks[0] == Mark::solved ? ModuleProgramProofStatus::SUCCESS : ModuleProgramProofStatus::FAILURE;
    }

    /// What a branch that ended with `mark` (a state on the path counts as
    /// failed) decides for the frame: an alternative solved decides an
    /// internal state, one failed an external one; otherwise nothing.
    static std::optional<Mark> outcome(const Frame<T>& frame, Mark mark)
    {
        const auto branch = mark == Mark::solved ? Mark::solved : Mark::failed;
        if (frame.obligations == (branch == Mark::failed))
        {
            return branch;
        }
        return std::nullopt;
    }

    /// Considers the frame's next alternatives: an edge for each; a new
    /// state is pushed (true); a state met before is given to `decides`,
    /// which stops the scan (false) when it settles the frame. False when
    /// the alternatives are exhausted.
    template<typename Decides>
    bool descend(std::vector<Frame<T>>& stack, std::size_t top, Decides&& decides)
    {
        while (stack[top].next < stack[top].alternatives.size())
        {
            auto& frame = stack[top];
            const auto& alternative = frame.alternatives[frame.next++];
            const auto [target, inserted] = vertex_of(alternative.target);
            m_edges.push_back(
                proof_search::ProofEdge<ModuleProgramProofEdgeLabel> { frame.vertex, target, ModuleProgramProofEdgeLabel { .state_transition = alternative.transition, .rule = alternative.rule } });
            if (inserted)
            {
                if (alternative.binding)
                {
                    ++m_num_binding_attempts;
                }
                frame.waiting = true;
                m_marks[target] = Mark::open;
                stack.push_back(Frame<T> { .vertex = target });
                return true;
            }
            if (decides(m_marks[target]))
            {
                return false;
            }
        }
        return false;
    }

    /// Pops the top frame with `mark`; a solved frame keeps the alternative
    /// that solved it (the last one considered; the first for a success
    /// state's none). Returning to a state after a failed one is a backtrack.
    void settle(std::vector<Frame<T>>& stack, Mark mark)
    {
        auto& frame = stack.back();
        m_marks[frame.vertex] = mark;
        if (mark == Mark::solved && !m_success[frame.vertex])
        {
            m_solutions[frame.vertex] = frame.alternatives[frame.obligations ? 0 : frame.next - 1];
        }
        stack.pop_back();
        if (mark == Mark::failed && !stack.empty())
        {
            ++m_num_backtracks;
        }
    }

    std::uint32_t target_of(const Frame<T>& frame) const { return m_vertices.at(frame.alternatives[frame.next - 1].target.get_index().value); }

    /// Checks the time limit and the interrupt hook (`Limits::check_time`
    /// says when it reads the clock), then finds the frame's alternatives,
    /// or that it is a success state or a dead end. An external state checks
    /// them again before the rule tests of each successor, which take long
    /// when the state has thousands: a stop there leaves the frame open, on
    /// the path.
    void expand(Frame<T>& frame)
    {
        m_limits.check_time();
        frame.expanded = true;
        const auto state = m_vertices[frame.vertex];
        auto& alternatives = frame.alternatives;
        if (get_phase(state) == ExecutionPhase::INTERNAL)
        {
            internal_alternatives(state, m_expander.load_steps(state), false, alternatives);
            internal_alternatives(state, m_expander.choose_steps(state), true, alternatives);
            internal_alternatives(state, m_expander.control_steps(state), false, alternatives);
        }
        else
        {
            for (const auto& node : m_expander.labeled_successors(state))
            {
                m_limits.check_time();
                const auto rule = m_expander.matching_rule(state, node.label, node.node.state);
                if (!rule)
                {
                    continue;
                }
                if (auto step = m_expander.apply(state, *rule, node.label, node.node.state))
                {
                    const auto& transition = step->state_transition.value();
                    alternatives.push_back(Alternative<T> { .target = step->target,
                                                            .transition = ModuleProgramProofStateTransition { .action = transition.action, .cost = transition.cost },
                                                            .rule = step->rule });
                }
            }
        }
        if (m_success[frame.vertex])
        {
            return;
        }
        if (alternatives.empty())
        {
            if (m_cut.empty() || m_cut.back() != frame.vertex)
            {
                m_deadends.push_back(frame.vertex);
            }
            return;
        }
        if (alternatives.size() > 1)
        {
            ++m_num_choice_points;
            m_choice_points[frame.vertex] = true;
            if (m_options.shuffle_choice_points)
            {
                std::shuffle(alternatives.begin(), alternatives.end(), m_random);
            }
        }
    }

    void internal_alternatives(const ExecutionStateView<T>& state, const std::vector<detail::ModuleProgramStep<T>>& steps, bool binding, std::vector<Alternative<T>>& alternatives)
    {
        for (const auto& step : steps)
        {
            if (step.outcome == ModuleProgramOutcome::applied || step.outcome == ModuleProgramOutcome::restored_caller)
            {
                alternatives.push_back(Alternative<T> { .target = step.target, .transition = std::nullopt, .rule = step.rule, .binding = binding });
            }
            else if (step.outcome == ModuleProgramOutcome::success)
            {
                m_success[m_vertices.at(state.get_index().value)] = proof_search::classifier_holds(m_options, get_state(state), m_task_context->dl_builder, *m_task_context->dl_denotation_repository);
            }
            else if (step.outcome == ModuleProgramOutcome::out_of_states)
            {
                // A state is expanded once: one entry however many of its calls were cut.
                const auto vertex = m_vertices.at(state.get_index().value);
                if (m_cut.empty() || m_cut.back() != vertex)
                {
                    m_cut.push_back(vertex);
                }
            }
        }
    }

    /// The vertex of an execution state, registered when new (true);
    /// OUT_OF_STATES when a new one would exceed the state limit.
    std::pair<std::uint32_t, bool> vertex_of(const ExecutionStateView<T>& state)
    {
        if (const auto found = m_vertices.find(state.get_index().value))
        {
            return { *found, false };
        }
        m_limits.check_states(m_vertices.size() + 1);
        return { add_vertex(state), true };
    }

    std::uint32_t add_vertex(const ExecutionStateView<T>& state)
    {
        const auto vertex = m_vertices.emplace(state.get_index().value, state).first;
        m_marks.push_back(Mark::open);
        m_success.push_back(false);
        m_choice_points.push_back(false);
        m_solutions.emplace_back();
        return vertex;
    }

    /// The plan along the path from vertex 0 to the success state (the
    /// stack of the existential search, the solving alternatives of the
    /// universal one): one labeled node per planning transition, with the
    /// accumulated cost; and the number of choice points on the path.
    void write_plan(ModuleProgramProofResults<T>& results, const std::vector<Frame<T>>& stack) const
    {
        std::vector<const Alternative<T>*> path;
        std::uint32_t choice_depth = 0;
        if (m_options.universal)
        {
            for (std::uint32_t vertex = 0; !m_success[vertex];)
            {
                choice_depth += m_choice_points[vertex];
                path.push_back(&*m_solutions[vertex]);
                vertex = m_vertices.at(path.back()->target.get_index().value);
            }
        }
        else
        {
            for (std::size_t i = 0; i + 1 < stack.size(); ++i)
            {
                choice_depth += m_choice_points[stack[i].vertex];
                path.push_back(&stack[i].alternatives[stack[i].next - 1]);
            }
        }
        qel::planning::Plan<T> plan { .start_node = qel::planning::Node<T>(get_state(m_vertices[0]), 0.0), .labeled_succ_nodes = {} };
        for (const auto* alternative : path)
        {
            if (alternative->transition)
            {
                plan.cost += alternative->transition->cost;
                plan.labeled_succ_nodes.push_back(
                    qel::planning::LabeledNode<T> { .label = alternative->transition->action, .node = qel::planning::Node<T>(get_state(alternative->target), plan.cost) });
            }
        }
        plan.length = static_cast<std::uint32_t>(plan.labeled_succ_nodes.size());
        results.plan = std::move(plan);
        results.choice_depth = choice_depth;
    }

    /// The proof graph with its flags: a success vertex is reachable from a
    /// vertex when a path of the graph leads to it.
    std::shared_ptr<ModuleProgramProofGraph<T>> freeze()
    {
        const auto num_vertices = m_vertices.size();
        std::vector<bool> goal(num_vertices);
        for (std::uint32_t vertex = 0; vertex < num_vertices; ++vertex)
        {
            goal[vertex] = is_goal(m_vertices[vertex]);
        }
        return proof_search::freeze<ModuleProgramProofVertexLabel<T>, ModuleProgramProofEdgeLabel>(
            goal,
            m_success,
            m_edges,
            [&](std::uint32_t vertex, const proof_search::VertexFlags& flags)
            {
                return ModuleProgramProofVertexLabel<T> { .execution_state = m_vertices[vertex],
                                                          .is_initial = flags.is_initial,
                                                          .is_goal = flags.is_goal,
                                                          .is_alive = flags.is_alive,
                                                          .is_unsolvable = flags.is_unsolvable };
            },
            [](proof_search::ProofEdge<ModuleProgramProofEdgeLabel>& edge) { return std::move(edge.label); });
    }

    /// The expander's goal strategy at the state's planning state.
    bool is_goal(const ExecutionStateView<T>& state)
    {
        const auto index = state.get_data().state.value;
        return m_goals.get(index,
                           [&]
                           {
                               const auto planning_state = get_state(state);
                               const auto& states = *planning_state.get_state_repository();
                               const auto& goal = m_expander.get_goal_strategy();
                               return goal.is_static_goal_satisfied(*states.get_task()) && goal.is_dynamic_goal_satisfied(planning_state, states.get_state_data(index));
                           });
    }

    ModuleProgramSearchOptions<T> m_options;
    std::shared_ptr<TaskContext<T>> m_task_context;
    SuccessorExpander<T> m_expander;
    std::mt19937_64 m_random;
    proof_search::Limits<ModuleProgramProofStatus> m_limits;
    /// The vertex of each execution state, by the state's index.
    proof_search::VertexRegistry<ExecutionStateView<T>> m_vertices;
    std::vector<Mark> m_marks;
    std::vector<bool> m_success;
    std::vector<bool> m_choice_points;
    std::vector<std::optional<Alternative<T>>> m_solutions;
    std::vector<proof_search::ProofEdge<ModuleProgramProofEdgeLabel>> m_edges;
    std::vector<std::uint32_t> m_deadends;
    /// The states at which the call-depth bound cut a call, in order of
    /// expansion.
    std::vector<std::uint32_t> m_cut;
    /// The goal test of each planning state, by its index.
    proof_search::GoalMemo m_goals;
    std::uint32_t m_num_choice_points = 0;
    std::uint32_t m_num_binding_attempts = 0;
    std::uint32_t m_num_backtracks = 0;
};
}

template<typename T>
ModuleProgramProofResults<T> find_solution(std::shared_ptr<TaskContext<T>> task_context, ExtPolicyView<ModuleProgram> program, const ModuleProgramSearchOptions<T>& options)
{
    // On the heap: the search's state takes 3 KiB (its random engine alone
    // 2.5 KiB), which the evaluations below it need on a thread of a small
    // stack (32 KiB in all on the smallest that Python allows).
    return std::make_unique<ModuleProgramSearch<T>>(std::move(task_context), program, options)->run();
}

template ModuleProgramProofResults<qel::GroundTag> find_solution(std::shared_ptr<TaskContext<qel::GroundTag>>, ExtPolicyView<ModuleProgram>, const ModuleProgramSearchOptions<qel::GroundTag>&);
template ModuleProgramProofResults<qel::LiftedTag> find_solution(std::shared_ptr<TaskContext<qel::LiftedTag>>, ExtPolicyView<ModuleProgram>, const ModuleProgramSearchOptions<qel::LiftedTag>&);

}
