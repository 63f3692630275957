#pragma once

// Running a module program on a planning task one step at a time. The
// expander hands out execution states of the task context's execution
// repository and the steps that lead from one to the next: the internal
// steps of a program (loading and choosing register values, calling modules
// and returning from them) and the external ones, in which a planning action
// is taken under a sketch or do rule.

#include "kr/ps/ext/execution/context.hpp"
#include "kr/ps/ext/execution/environment.hpp"
#include "kr/ps/ext/execution/search.hpp"
#include "kr/task_context.hpp"
#include "qel/planning/conjunctive_goal_strategy.hpp"
#include "qel/planning/node.hpp"

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace talvo::kr::ps::ext
{

/// A denotation evaluated during one call of an expander method: the place
/// (a planning state with the register values and arguments of a frame) by
/// its number within the call, the feature by category and index, and the
/// interned denotation's index.
struct EvaluatedFeature
{
    std::uint32_t place;
    std::uint32_t category;
    std::uint32_t feature;
    std::uint32_t denotation;
};

/// The most frames a call stack holds. A call from a frame whose chain holds
/// this many frames, itself included, is not made: its step has outcome
/// `out_of_states` and stays at the calling state, so that a module that
/// calls itself without returning ends with bounded records, and the search
/// reports the cut run as a bound reached, never as a failure.
inline constexpr std::uint32_t call_depth_limit = 4096;

/// Steps a module program on the task of a task context. It shares the task
/// context (and through it the execution repository its states live in) and
/// views the program, whose policy repository the caller keeps alive: it
/// must be the task context's Ext policy repository. Copies share the task
/// context and hold a new goal strategy over the same goal; a move takes the
/// handle, the planning state and the lists over. Every method runs on the
/// calling thread; nothing locks, and the task context's repositories and
/// builders are used by one thread at a time.
///
/// Every method refuses an execution state of another task context
/// (`std::invalid_argument` "The execution state belongs to another task
/// context.") or of another program (`std::invalid_argument`
/// "EvaluationContext requires an execution state from the selected
/// program."), and `matching_rule` and `apply` a planning state of another
/// task context (`std::invalid_argument` "The planning state belongs to
/// another task context."). Errors of feature evaluation (among them a load
/// or choose into a register of identifier 4 or more, `std::out_of_range`)
/// and of interning pass through; a method that throws hands out nothing.
template<typename T>
class SuccessorExpander
{
public:
    using Step = detail::ModuleProgramStep<T>;

    /// Made by the kr library. `std::invalid_argument` "The program must be
    /// interned in the task context's Ext policy repository." for a program
    /// of another repository. The goal strategy tests the task's goal.
    SuccessorExpander(std::shared_ptr<TaskContext<T>> task_context, ExtPolicyView<ModuleProgram> program);

    /// Made by the kr library. The entry frame of the program (its entry
    /// module at that module's entry memory state, no register values, no
    /// arguments, no caller) on the task's initial planning state.
    ExecutionStateView<T> initial_state();
    /// Made by the kr library. The labeled successor nodes of the state's
    /// planning state, in the successor generator's order.
    std::vector<qel::planning::LabeledNode<T>> labeled_successors(const ExecutionStateView<T>& state);
    /// Made by the kr library. The steps of the enabled load rules of the
    /// state's frame, one per rule in rule order.
    std::vector<Step> load_steps(const ExecutionStateView<T>& state);
    /// Made by the kr library. The steps of the enabled choose rules, one per
    /// candidate (or one failure) per rule, in rule order.
    std::vector<Step> choose_steps(const ExecutionStateView<T>& state);
    /// Made by the kr library. Returning from a frame at a final memory
    /// state, the steps of the enabled call rules (`out_of_states` for a call
    /// beyond `call_depth_limit`), or the step that says that no rule leads
    /// on.
    std::vector<Step> control_steps(const ExecutionStateView<T>& state);
    /// Made by the kr library. The first enabled sketch or do rule of the
    /// state's frame that fits the transition by `action` to `target_state`.
    std::optional<RuleVariantView> matching_rule(const ExecutionStateView<T>& state, const ActionView& action, StateView<T> target_state);
    /// Made by the kr library. The step that `rule` takes from the state:
    /// over the transition by `action` to `target_state` for a sketch or do
    /// rule, without one for the other kinds (for a call rule, as
    /// `control_steps` gives it); nothing when the rule is not an
    /// enabled rule of the state's frame or the transition does not fit it.
    /// `std::invalid_argument` "The rule must be a rule of the expander's
    /// program." for a rule that no module of the program has.
    std::optional<Step> apply(const ExecutionStateView<T>& state, const RuleVariantView& rule, std::optional<ActionView> action, std::optional<StateView<T>> target_state);

    const std::shared_ptr<TaskContext<T>>& get_task_context() const noexcept { return m_task_context; }
    const ExtPolicyView<ModuleProgram>& get_program() const noexcept { return m_program; }
    const qel::planning::ConjunctiveGoalStrategy<T>& get_goal_strategy() const noexcept { return m_goal_strategy; }

private:
    /// One method call: the places it evaluates features at and what it
    /// interns.
    class Call;

    std::shared_ptr<TaskContext<T>> m_task_context;
    ExtPolicyView<ModuleProgram> m_program;
    qel::planning::ConjunctiveGoalStrategy<T> m_goal_strategy;
    /// The task's initial planning state.
    StateView<T> m_initial_state;
    EvaluationEnvironment<T> m_environment;
    /// The denotations evaluated by the current call.
    std::vector<EvaluatedFeature> m_evaluated;
    /// The labeled successor nodes of planning state `m_successors_of`
    /// (`no_state` when none are held).
    std::vector<qel::planning::LabeledNode<T>> m_successors;
    std::uint64_t m_successors_of = no_state;

    static constexpr std::uint64_t no_state = ~std::uint64_t { 0 };
};

extern template class SuccessorExpander<qel::GroundTag>;
extern template class SuccessorExpander<qel::LiftedTag>;

}
