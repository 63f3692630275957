// A test tool, never installed: the execution area's probe. It interns
// execution records into a task context's execution repository, through the
// task context's execution builder, as the evaluation context's `intern`
// does, so that the record views can be read with any content; and it makes
// the labels, proof graphs, steps and results that the module-program search
// and the successor expander hand out; it copies successor expanders and
// releases copies on a thread of their own. The execution issues after this
// one add their functions here.
#include "foundation/record_pool.hpp"
#include "kr/ps/ext/execution/execution_builder.hpp"
#include "kr/ps/ext/execution/execution_repository.hpp"
#include "kr/ps/ext/execution/search.hpp"
#include "kr/ps/ext/execution/successor_expander.hpp"
#include "kr/ps/ext/execution/views.hpp"
#include "kr/ps/ext/module.hpp"
#include "kr/ps/ext/program.hpp"
#include "kr/ps/repository.hpp"
#include "kr/task_context.hpp"

#include <nanobind/nanobind.h>
#include <nanobind/stl/optional.h>
#include <nanobind/stl/pair.h>
#include <nanobind/stl/tuple.h>
#include <nanobind/stl/vector.h>

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <thread>
#include <tuple>
#include <utility>
#include <vector>

namespace
{
namespace nb = nanobind;
using namespace talvo::kr::ps::ext;
using talvo::kr::TaskContext;

template<typename C>
using DenotationView = talvo::kr::dl::semantics::DenotationView<C>;

// Denotation views of one category, in the order the call arguments are to have. Each category
// gives a different vector type, so passing roles where concepts belong does not compile.
template<typename C>
using Arguments = std::vector<DenotationView<C>>;

/// The entries of one register kind: at most four, each None or a value.
template<typename Value, typename Slots>
void fill_registers(Slots& slots, const std::vector<std::optional<Value>>& values, const char* kind)
{
    // Checked before anything is written. Shorter lists are accepted and leave the remaining slots
    // empty: [None, 5] fills slot 1 with 5 and leaves slots 0, 2 and 3 without a value.
    if (values.size() > register_count)
    {
        throw nb::value_error((std::string(kind) + " registers: at most four entries").c_str());
    }
    // The slots belong to a working record borrowed from a pool, which may still hold the values
    // of an earlier use. Without the reset, a None entry or a short list would let an old value
    // through into the interned record.
    slots.reset();
    for (std::size_t i = 0; i < values.size(); ++i)
    {
        if (values[i])
        {
            slots[i].emplace(*values[i]);
        }
    }
}

/// The denotation indices of `views`, which must lie in `repository`.
template<typename C>
void fill_arguments(DenotationIndexList<C>& list, const Arguments<C>& views, const talvo::kr::dl::semantics::DenotationRepository& repository)
{
    // The list also sits in a borrowed record, so it is emptied first; otherwise the new indices
    // would be appended to those of an earlier call.
    list.clear();
    for (const auto& view : views)
    {
        // Only the index of a view is stored, and an index has a meaning only within its own
        // repository. Taken from another one, the same number would name an unrelated denotation
        // or none, so the repositories are compared by address.
        if (&view.get_repository() != &repository)
        {
            throw nb::value_error("an argument denotation of another denotation repository");
        }
        // Order and duplicates are kept, because the position in the list is the position of the
        // argument: the same view given twice takes up two places.
        list.push_back(view.get_index());
    }
}

// The registers and call arguments of one call stack entry as Python gives them, before they
// become index records. The binding fills it by position, so the order of the members must match
// the braces there.
struct Frame
{
    // One entry per register slot: an object index, or None for a slot without a value. The number
    // is wrapped as an ObjectIndex later without looking the object up.
    std::vector<std::optional<std::uint32_t>> concept_registers;
    // Like the concept registers, but a filled slot holds two object indices, first and second of
    // the pair in that order.
    std::vector<std::optional<std::pair<std::uint32_t, std::uint32_t>>> role_registers;
    Arguments<talvo::kr::dl::ConceptTag> concepts;
    Arguments<talvo::kr::dl::RoleTag> roles;
    Arguments<talvo::kr::dl::BooleanTag> booleans;
    Arguments<talvo::kr::dl::NumericalTag> numericals;
};

/// Interns the records of one execution state, registers and arguments
/// first, then the frame, then the state, each assembled in a working record
/// borrowed from the task context's builder and given back on every path.
template<typename T>
ExecutionStateView<T> execution_state(TaskContext<T>& context,
                                      const ExtPolicyView<ModuleProgram>& program,
                                      const std::optional<qel::planning::StateView<T>>& state,
                                      const std::optional<ExtPolicyView<Module>>& module,
                                      const std::optional<ExtPolicyView<MemoryState>>& memory_state,
                                      const Frame& frame,
                                      const std::optional<CallStackView<T>>& caller,
                                      ExecutionPhase phase)
{
    // Each value_error thrown here or in the fill helpers comes before the first get_or_create, so
    // a rejected call adds no record to the execution repository.
    auto& repository = *context.execution_repository;
    auto& builder = context.execution_builder;
    // The program is stored as a bare index and is read below through the policy repository of the
    // execution repository, so it has to come from that very object, not from an equal one.
    if (&program.get_repository() != repository.get_policy_repository().get())
    {
        throw nb::value_error("a program of another policy repository");
    }
    // A caller is linked by its index alone, which names the right call stack only inside this
    // execution repository.
    if (caller && &caller->get_repository() != &repository)
    {
        throw nb::value_error("a caller of another task context");
    }

    // The borrowed records are declared in the order in which they are needed and go back to their
    // pools when the function ends, also when a later check throws.
    zub::PooledRecord<zub::Data<RegisterValues>> registers(builder.get_register_values_pool());
    std::vector<std::optional<ObjectIndex>> concept_values;
    for (const auto& value : frame.concept_registers)
    {
        // None stays an empty optional rather than being dropped, so that the values after it keep
        // their slot numbers.
        concept_values.push_back(value ? std::optional<ObjectIndex>(ObjectIndex(*value)) : std::nullopt);
    }
    std::vector<std::optional<ObjectPair>> role_values;
    for (const auto& value : frame.role_registers)
    {
        role_values.push_back(value ? std::optional<ObjectPair>(ObjectPair { ObjectIndex(value->first), ObjectIndex(value->second) }) : std::nullopt);
    }
    fill_registers(registers->concept_values, concept_values, "concept");
    fill_registers(registers->role_values, role_values, "role");

    zub::PooledRecord<zub::Data<CallArguments>> arguments(builder.get_call_arguments_pool());
    const auto& denotations = *repository.get_denotation_repository();
    // Fills all lists of the borrowed record, also from empty input, since the helper is what
    // clears the content of an earlier use.
    fill_arguments(arguments->concept_arguments, frame.concepts, denotations);
    fill_arguments(arguments->role_arguments, frame.roles, denotations);
    fill_arguments(arguments->boolean_arguments, frame.booleans, denotations);
    fill_arguments(arguments->numerical_arguments, frame.numericals, denotations);

    const auto& policies = *repository.get_policy_repository();
    // Without a module, the program's entry module is used. The default memory state on the next
    // line is that of the module chosen here, so giving only another module starts in that
    // module's entry memory state, not in that of the program's entry module.
    const auto module_index = module ? module->get_index() : policies[program.get_index()].entry_module;
    const auto memory_state_index = memory_state ? memory_state->get_index() : policies[module_index].entry_memory_state;

    zub::PooledRecord<zub::Data<CallStack>> stack(builder.get_call_stack_pool());
    stack->module = module_index;
    stack->memory_state = memory_state_index;
    // A call stack refers to its registers and arguments by index, so both are interned before the
    // stack itself is. Only the first part of the returned pair, the index, is needed.
    stack->registers = repository.get_or_create(*registers).first;
    stack->arguments = repository.get_or_create(*arguments).first;
    // Clears a caller left over from an earlier use of the borrowed record; without this, a stack
    // meant to have no caller could be interned with a stale link.
    stack->caller.reset();
    if (caller)
    {
        stack->caller.emplace(caller->get_index());
    }

    zub::PooledRecord<zub::Data<ExecutionState<T>>> execution(builder.get_execution_state_pool());
    execution->program = program.get_index();
    // Without a state, the initial state of the search context's state repository is used, and is
    // created there if it does not exist yet. Either way only the index goes into the record.
    execution->state = zub::Index<qel::planning::State<T>>(
        state ? state->get_index() : context.search_context->state_repository->get_or_create_initial_state().get_index());
    // The stack must be complete, its caller included, before it is interned, since the execution
    // state refers to it by the index obtained here.
    execution->call_stack = repository.get_or_create(*stack).first;
    execution->phase = phase;
    return ExecutionStateView<T>(repository, repository.get_or_create(*execution).first);
}

// Binds execution_state for one tag. With only a task context and a program, the result is the
// initial state in the program's entry module and that module's entry memory state, with empty
// registers, no arguments, no caller and phase INTERNAL. The result is a view into the context's
// repository, so it keeps the context alive.
template<typename T>
void bind_execution_state(nb::module_& m)
{
    m.def(
        "execution_state",
        [](TaskContext<T>& context,
           const ExtPolicyView<ModuleProgram>& program,
           const std::optional<qel::planning::StateView<T>>& state,
           const std::optional<ExtPolicyView<Module>>& module,
           const std::optional<ExtPolicyView<MemoryState>>& memory_state,
           std::vector<std::optional<std::uint32_t>> concept_registers,
           std::vector<std::optional<std::pair<std::uint32_t, std::uint32_t>>> role_registers,
           Arguments<talvo::kr::dl::ConceptTag> concepts,
           Arguments<talvo::kr::dl::RoleTag> roles,
           Arguments<talvo::kr::dl::BooleanTag> booleans,
           Arguments<talvo::kr::dl::NumericalTag> numericals,
           const std::optional<CallStackView<T>>& caller,
           ExecutionPhase phase)
        {
            // The vectors are taken by value and moved on, since nothing reads them after the
            // frame is built.
            const Frame frame { std::move(concept_registers), std::move(role_registers), std::move(concepts), std::move(roles), std::move(booleans), std::move(numericals) };
            return execution_state(context, program, state, module, memory_state, frame, caller, phase);
        },
        nb::arg("task_context"),
        nb::arg("program"),
        nb::kw_only(),
        nb::arg("state").none() = nb::none(),
        nb::arg("module").none() = nb::none(),
        nb::arg("memory_state").none() = nb::none(),
        nb::arg("concept_registers") = std::vector<std::optional<std::uint32_t>> {},
        nb::arg("role_registers") = std::vector<std::optional<std::pair<std::uint32_t, std::uint32_t>>> {},
        nb::arg("concepts") = Arguments<talvo::kr::dl::ConceptTag> {},
        nb::arg("roles") = Arguments<talvo::kr::dl::RoleTag> {},
        nb::arg("booleans") = Arguments<talvo::kr::dl::BooleanTag> {},
        nb::arg("numericals") = Arguments<talvo::kr::dl::NumericalTag> {},
        nb::arg("caller").none() = nb::none(),
        nb::arg("phase") = ExecutionPhase::INTERNAL,
        nb::keep_alive<0, 1>());
}
/// The labels shared by both tags.
void bind_labels(nb::module_& m)
{
    m.def(
        "transition",
        [](const ActionView& action, double cost) { return ModuleProgramProofStateTransition { .action = action, .cost = cost }; },
        nb::arg("action"),
        nb::arg("cost"));
    // Both parts may be None independently, which leaves the matching field of the label empty.
    m.def(
        "edge_label",
        [](std::optional<ModuleProgramProofStateTransition> transition, std::optional<RuleVariantView> rule)
        { return ModuleProgramProofEdgeLabel { .state_transition = std::move(transition), .rule = rule }; },
        nb::arg("transition").none() = nb::none(),
        nb::arg("rule").none() = nb::none());
}

using ProofEdge = std::tuple<std::uint32_t, std::uint32_t, ModuleProgramProofEdgeLabel>;

/// The vertex label, proof graph, step and results makers of one tag. A
/// graph takes its edges as (source, target, label) in source order, as the
/// search adds them (`std::invalid_argument` otherwise); the results take the
/// graph's content, leaving the given graph empty, and make a plan of no
/// steps from the state `plan`.
template<typename T>
void bind_search_makers(nb::module_& m)
{
    using Label = ModuleProgramProofVertexLabel<T>;
    using Graph = ModuleProgramProofGraph<T>;
    m.def(
        "vertex_label",
        [](const ExecutionStateView<T>& state, bool is_initial, bool is_goal, bool is_alive, bool is_unsolvable)
        { return Label { .execution_state = state, .is_initial = is_initial, .is_goal = is_goal, .is_alive = is_alive, .is_unsolvable = is_unsolvable }; },
        nb::arg("execution_state"),
        nb::arg("is_initial") = false,
        nb::arg("is_goal") = false,
        nb::arg("is_alive") = false,
        nb::arg("is_unsolvable") = false);
    m.def(
        "proof_graph",
        [](const std::vector<Label>& labels, const std::vector<ProofEdge>& edges)
        {
            // All vertices are added before the first edge. Edges (0, 1), (0, 2), (1, 2) are in
            // source order; (1, 2) followed by (0, 1) is not, because the source falls from 1 to
            // 0.
            return Graph(talvo::graphs::SourceMajorFill {},
                         [&](auto& appender)
                         {
                             for (const auto& label : labels)
                             {
                                 appender.add_vertex(label);
                             }
                             for (const auto& [source, target, label] : edges)
                             {
                                 appender.add_directed_edge(source, target, label);
                             }
                         });
        },
        nb::arg("vertex_labels"),
        nb::arg("edges"));
    m.def(
        "step",
        [](std::uint32_t outcome, const ExecutionStateView<T>& target, std::optional<ActionView> action, double cost, std::optional<RuleVariantView> rule)
        {
            detail::ModuleProgramStep<T> step;
            // The outcome arrives as a plain number and the cast does not check it, so the caller
            // has to pass the value of an existing outcome.
            step.outcome = static_cast<ModuleProgramOutcome>(outcome);
            step.target = target;
            // The cost belongs to the transition: without an action no transition is set and a
            // given cost is ignored.
            if (action)
            {
                step.state_transition = talvo::datasets::StateGraphEdgeLabel { .action = *action, .cost = cost };
            }
            step.rule = rule;
            return step;
        },
        nb::arg("outcome"),
        nb::arg("target"),
        nb::arg("action").none() = nb::none(),
        nb::arg("cost") = 0.0,
        nb::arg("rule").none() = nb::none());
    m.def(
        "results",
        [](ModuleProgramProofStatus status,
           Graph& graph,
           std::optional<qel::planning::StateView<T>> plan,
           std::vector<std::uint32_t> deadend_states,
           std::vector<std::uint32_t> open_states,
           std::vector<std::uint32_t> cycle,
           std::optional<std::uint32_t> choice_depth,
           std::uint32_t num_choice_points,
           std::uint32_t num_binding_attempts,
           std::uint32_t num_backtracks)
        {
            // The values are stored as given. Neither the status nor the counters are compared
            // with the graph or the state lists, so any combination can be made.
            ModuleProgramProofResults<T> results;
            results.status = status;
            // Because the content moves into a graph owned by the results, a second call with the
            // same graph object would receive what the first one left; make a new graph for each
            // result.
            results.graph = std::make_shared<Graph>(std::move(graph));
            // None leaves the plan unset, which is different from a plan that has a start node and
            // no steps.
            if (plan)
            {
                results.plan.emplace(qel::planning::Plan<T> { .start_node = qel::planning::Node<T>(*plan, 0.0), .labeled_succ_nodes = {} });
            }
            results.deadend_states = std::move(deadend_states);
            results.open_states = std::move(open_states);
            results.cycle = std::move(cycle);
            results.choice_depth = choice_depth;
            results.num_choice_points = num_choice_points;
            results.num_binding_attempts = num_binding_attempts;
            results.num_backtracks = num_backtracks;
            return results;
        },
        nb::arg("status"),
        nb::arg("graph"),
        nb::kw_only(),
        nb::arg("plan").none() = nb::none(),
        nb::arg("deadend_states") = std::vector<std::uint32_t> {},
        nb::arg("open_states") = std::vector<std::uint32_t> {},
        nb::arg("cycle") = std::vector<std::uint32_t> {},
        nb::arg("choice_depth").none() = nb::none(),
        nb::arg("num_choice_points") = 0,
        nb::arg("num_binding_attempts") = 0,
        nb::arg("num_backtracks") = 0);
}

/// A copy of an expander of each tag that Python does not see.
template<typename T>
std::optional<SuccessorExpander<T>> held_expander;

template<typename T>
void bind_expander_copies(nb::module_& m)
{
    // What a copy shares with its expander and what it holds anew: (task
    // context's use count before the copy, after it, same task context, a
    // goal strategy of its own, over the same goal, same program).
    m.def(
        "copy_facts",
        [](const SuccessorExpander<T>& expander)
        {
            // Read before the copy exists, so that the two counts can be compared: if the copy
            // holds one more owner of the context, 3 becomes 4.
            const auto before = expander.get_task_context().use_count();
            const SuccessorExpander<T> copy(expander);
            return std::make_tuple(before,
                                   copy.get_task_context().use_count(),
                                   copy.get_task_context() == expander.get_task_context(),
                                   &copy.get_goal_strategy() != &expander.get_goal_strategy(),
                                   copy.get_goal_strategy().get_goal() == expander.get_goal_strategy().get_goal(),
                                   copy.get_program() == expander.get_program());
        },
        nb::arg("expander"));
    // The copy outlives the call. It stays until release_held_on_thread runs or until the next
    // hold_copy for the same tag, whose emplace destroys the old copy on the calling thread.
    m.def("hold_copy", [](const SuccessorExpander<T>& expander) { held_expander<T>.emplace(expander); }, nb::arg("expander"));
}

/// Releases the held copies on a thread of their own while this thread has
/// released the interpreter lock.
void release_held_on_thread()
{
    // Must stand before the thread is started and joined. If destroying a copy needs the
    // interpreter lock, the new thread could never get it while this one waited in join holding
    // it. The lock is taken back when the function returns.
    const nb::gil_scoped_release released;
    std::thread(
        []
        {
            // Resetting an empty slot does nothing, so the function may be called when only one
            // tag, or neither, has a held copy.
            held_expander<qel::GroundTag>.reset();
            held_expander<qel::LiftedTag>.reset();
        })
        .join();
}
}

NB_MODULE(_exec_probe, m)
{
    // Comes before the binders because nanobind converts default arguments such as
    // ExecutionPhase::INTERNAL to Python objects while a function is being defined, which needs
    // their types to be registered already.
    nb::module_::import_("vurevoz._vurevoz");
    bind_execution_state<qel::GroundTag>(m);
    bind_execution_state<qel::LiftedTag>(m);
    bind_labels(m);
    // Both tags bind the same names, and nanobind tries overloads in the order of definition.
    // Typed arguments select the tag, but proof_graph with two empty lists fits both, so it makes
    // a ground graph because that tag is bound first.
    bind_search_makers<qel::GroundTag>(m);
    bind_search_makers<qel::LiftedTag>(m);
    bind_expander_copies<qel::GroundTag>(m);
    bind_expander_copies<qel::LiftedTag>(m);
    m.def("release_held_on_thread", &release_held_on_thread);
}
