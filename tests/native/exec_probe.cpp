// A test tool, never installed: the execution area's probe. It interns
// execution records into a task context's execution repository, through the
// task context's execution builder, as the evaluation context's `intern`
// does, so that the record views can be read with any content. The execution
// issues after this one add their functions here.
#include "foundation/record_pool.hpp"
#include "kr/ps/ext/execution/execution_builder.hpp"
#include "kr/ps/ext/execution/execution_repository.hpp"
#include "kr/ps/ext/execution/views.hpp"
#include "kr/ps/ext/module.hpp"
#include "kr/ps/ext/program.hpp"
#include "kr/ps/repository.hpp"
#include "kr/task_context.hpp"

#include <nanobind/nanobind.h>
#include <nanobind/stl/optional.h>
#include <nanobind/stl/pair.h>
#include <nanobind/stl/vector.h>

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <utility>
#include <vector>

namespace
{
namespace nb = nanobind;
using namespace talvo::kr::ps::ext;
using talvo::kr::TaskContext;

template<typename C>
using DenotationView = talvo::kr::dl::semantics::DenotationView<C>;

template<typename C>
using Arguments = std::vector<DenotationView<C>>;

/// The entries of one register kind: at most four, each None or a value.
template<typename Value, typename Slots>
void fill_registers(Slots& slots, const std::vector<std::optional<Value>>& values, const char* kind)
{
    if (values.size() > register_count)
    {
        throw nb::value_error((std::string(kind) + " registers: at most four entries").c_str());
    }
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
    list.clear();
    for (const auto& view : views)
    {
        if (&view.get_repository() != &repository)
        {
            throw nb::value_error("an argument denotation of another denotation repository");
        }
        list.push_back(view.get_index());
    }
}

struct Frame
{
    std::vector<std::optional<std::uint32_t>> concept_registers;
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
                                      const PolicyView<ModuleProgram>& program,
                                      const std::optional<qel::planning::StateView<T>>& state,
                                      const std::optional<PolicyView<Module>>& module,
                                      const std::optional<PolicyView<MemoryState>>& memory_state,
                                      const Frame& frame,
                                      const std::optional<CallStackView<T>>& caller,
                                      ExecutionPhase phase)
{
    auto& repository = *context.execution_repository;
    auto& builder = context.execution_builder;
    if (&program.get_repository() != repository.get_policy_repository().get())
    {
        throw nb::value_error("a program of another policy repository");
    }
    if (caller && &caller->get_repository() != &repository)
    {
        throw nb::value_error("a caller of another task context");
    }

    zub::PooledRecord<zub::Data<RegisterValues>> registers(builder.get_register_values_pool());
    std::vector<std::optional<ObjectIndex>> concept_values;
    for (const auto& value : frame.concept_registers)
    {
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
    fill_arguments(arguments->concept_arguments, frame.concepts, denotations);
    fill_arguments(arguments->role_arguments, frame.roles, denotations);
    fill_arguments(arguments->boolean_arguments, frame.booleans, denotations);
    fill_arguments(arguments->numerical_arguments, frame.numericals, denotations);

    const auto& policies = *repository.get_policy_repository();
    const auto module_index = module ? module->get_index() : policies[program.get_index()].entry_module;
    const auto memory_state_index = memory_state ? memory_state->get_index() : policies[module_index].entry_memory_state;

    zub::PooledRecord<zub::Data<CallStack>> stack(builder.get_call_stack_pool());
    stack->module = module_index;
    stack->memory_state = memory_state_index;
    stack->registers = repository.get_or_create(*registers).first;
    stack->arguments = repository.get_or_create(*arguments).first;
    stack->caller.reset();
    if (caller)
    {
        stack->caller.emplace(caller->get_index());
    }

    zub::PooledRecord<zub::Data<ExecutionState<T>>> execution(builder.get_execution_state_pool());
    execution->program = program.get_index();
    execution->state = zub::Index<qel::planning::State<T>>(
        state ? state->get_index() : context.search_context->state_repository->get_or_create_initial_state().get_index());
    execution->call_stack = repository.get_or_create(*stack).first;
    execution->phase = phase;
    return ExecutionStateView<T>(repository, repository.get_or_create(*execution).first);
}

template<typename T>
void bind_execution_state(nb::module_& m)
{
    m.def(
        "execution_state",
        [](TaskContext<T>& context,
           const PolicyView<ModuleProgram>& program,
           const std::optional<qel::planning::StateView<T>>& state,
           const std::optional<PolicyView<Module>>& module,
           const std::optional<PolicyView<MemoryState>>& memory_state,
           std::vector<std::optional<std::uint32_t>> concept_registers,
           std::vector<std::optional<std::pair<std::uint32_t, std::uint32_t>>> role_registers,
           Arguments<talvo::kr::dl::ConceptTag> concepts,
           Arguments<talvo::kr::dl::RoleTag> roles,
           Arguments<talvo::kr::dl::BooleanTag> booleans,
           Arguments<talvo::kr::dl::NumericalTag> numericals,
           const std::optional<CallStackView<T>>& caller,
           ExecutionPhase phase)
        {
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
}

NB_MODULE(_exec_probe, m)
{
    nb::module_::import_("vurevoz._vurevoz");
    bind_execution_state<qel::GroundTag>(m);
    bind_execution_state<qel::LiftedTag>(m);
}
