#include "kr/ps/ext/execution/context.hpp"

#include "foundation/record_pool.hpp"
#include "kr/ps/ext/execution/errors.hpp"

#include <cstddef>

namespace talvo::kr::ps::ext
{

namespace
{
/// `repository` when it is the state's own execution repository or one over
/// the very same state, denotation and policy repositories.
template<typename T>
ExecutionRepository<T>& checked_repository(ExecutionRepository<T>& repository, const ExecutionStateView<T>& state)
{
    const auto& own = state.get_repository();
    if (&own != &repository
        && (own.get_state_repository() != repository.get_state_repository() || own.get_denotation_repository() != repository.get_denotation_repository()
            || own.get_policy_repository() != repository.get_policy_repository()))
    {
        throw_foreign_execution_repository();
    }
    return repository;
}

template<typename T>
RegisterBlock register_block(const RegisterValuesView<T>& registers)
{
    return RegisterBlock { get_concept_values(registers), get_role_values(registers) };
}

/// The indices of `views` appended in order to the emptied `list`.
template<typename C, typename Views>
void fill_indices(DenotationIndexList<C>& list, const Views& views)
{
    list.clear();
    for (const auto& view : views)
    {
        list.push_back(view.get_index());
    }
}
}

template<typename T>
CallFrame<T>::CallFrame(ExecutionRepository<T>& repository, ExecutionBuilder<T>& builder, const PolicyView<ModuleProgram>& program, const CallStackView<T>& stack) :
    repository(repository),
    builder(builder),
    program(program),
    module(get_module(stack)),
    memory_state(get_memory_state(stack)),
    registers(register_block(get_registers(stack))),
    arguments { get_concept_arguments(get_arguments(stack)),
                get_role_arguments(get_arguments(stack)),
                get_boolean_arguments(get_arguments(stack)),
                get_numerical_arguments(get_arguments(stack)) },
    caller(get_caller(stack))
{
}

template<typename T>
CallStackView<T> CallFrame<T>::intern() const
{
    zub::PooledRecord<zub::Data<CallStack>> stack(builder.get_call_stack_pool());
    stack->index = {};
    stack->module = module.get_index();
    stack->memory_state = memory_state.get_index();
    stack->registers = {};
    stack->arguments = {};
    stack->caller.reset();
    {
        zub::PooledRecord<zub::Data<RegisterValues>> values(builder.get_register_values_pool());
        values->index = {};
        values->concept_values.reset();
        values->role_values.reset();
        for (std::size_t k = 0; k < register_count; ++k)
        {
            if (const auto& object = registers.concepts[k])
            {
                values->concept_values[k].emplace(object->get_index());
            }
            if (const auto& pair = registers.roles[k])
            {
                values->role_values[k].emplace(ObjectPair { pair->first.get_index(), pair->second.get_index() });
            }
        }
        stack->registers = repository.get_or_create(*values).first;
    }
    {
        zub::PooledRecord<zub::Data<CallArguments>> lists(builder.get_call_arguments_pool());
        lists->index = {};
        fill_indices<kr::dl::ConceptTag>(lists->concept_arguments, arguments.concepts);
        fill_indices<kr::dl::RoleTag>(lists->role_arguments, arguments.roles);
        fill_indices<kr::dl::BooleanTag>(lists->boolean_arguments, arguments.booleans);
        fill_indices<kr::dl::NumericalTag>(lists->numerical_arguments, arguments.numericals);
        stack->arguments = repository.get_or_create(*lists).first;
    }
    if (caller)
    {
        stack->caller.emplace(caller->get_index());
    }
    return { repository, repository.get_or_create(*stack).first };
}

template<typename T>
EvaluationContext<T>::EvaluationContext(ExecutionRepository<T>& repository,
                                        ExecutionBuilder<T>& builder,
                                        const PolicyView<ModuleProgram>& program,
                                        const ExecutionStateView<T>& state) :
    m_repository(checked_repository(repository, state)),
    m_builder(builder),
    m_program(program),
    m_state(ext::get_state(state)),
    m_frame(repository, builder, program, get_call_stack(state))
{
    const auto& own = state.get_repository();
    if (&m_program.get_repository() != own.get_policy_repository().get() || m_program.get_index() != state.get_data().program)
    {
        throw_execution_state_of_another_program();
    }
}

template<typename T>
void EvaluationContext<T>::set_state(StateView<T> state)
{
    if (state.get_state_repository() != m_repository.get_state_repository())
    {
        throw_planning_state_of_another_repository();
    }
    m_state = std::move(state);
}

template<typename T>
ExecutionStateView<T> EvaluationContext<T>::intern(ExecutionPhase phase) const
{
    const auto stack = m_frame.intern();
    zub::PooledRecord<zub::Data<ExecutionState<T>>> record(m_builder.get_execution_state_pool());
    record->index = {};
    record->program = m_program.get_index();
    record->state = zub::Index<qel::planning::State<T>>(m_state.get_index());
    record->call_stack = stack.get_index();
    record->phase = phase;
    return { m_repository, m_repository.get_or_create(*record).first };
}

template class CallFrame<qel::GroundTag>;
template class CallFrame<qel::LiftedTag>;
template class EvaluationContext<qel::GroundTag>;
template class EvaluationContext<qel::LiftedTag>;

}
