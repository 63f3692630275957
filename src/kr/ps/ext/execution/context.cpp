/*
 * Unpacks an interned execution state into views and lists for evaluation, and packs the working
 * form back into interned records. Construction checks the repositories first, then unpacks the
 * planning state and the frame of the state's call stack, and compares the program last. Interning
 * runs bottom up, because a record names its parts by index: register values and call arguments,
 * then a foreign caller chain, then the call stack, then the execution state. Working records come
 * from the builder's pools with their last contents, so fields are reset or overwritten before a
 * record is interned.
 */
#include "kr/ps/ext/execution/context.hpp"

#include "foundation/record_pool.hpp"
#include "kr/ps/ext/execution/errors.hpp"

#include <cstddef>
#include <optional>
#include <vector>

namespace talvo::kr::ps::ext
{

namespace
{
/// `repository` when it is the state's own execution repository or one over
/// the very same state, denotation and policy repositories.
template<typename T>
ExecutionRepository<T>& checked_repository(ExecutionRepository<T>& repository, const ExecutionStateView<T>& state)
{
    // The shared pointers are compared by address, so a repository with equal contents but another
    // identity is refused: its indices could name other states, denotations or programs.
    const auto& own = state.get_repository();
    if (&own != &repository
        && (own.get_state_repository() != repository.get_state_repository() || own.get_denotation_repository() != repository.get_denotation_repository()
            || own.get_policy_repository() != repository.get_policy_repository()))
    {
        throw_foreign_execution_repository();
    }
    return repository;
}

// The braces fill the block in its layout order, concept slots before role slots.
template<typename T>
RegisterBlock register_block(const RegisterValuesView<T>& registers)
{
    return RegisterBlock { get_concept_values(registers), get_role_values(registers) };
}

/// The indices of `items` (index of each, by `index_of`) appended in order
/// to the emptied `list`.
template<typename C, typename Items, typename IndexOf>
void fill_indices(DenotationIndexList<C>& list, const Items& items, IndexOf index_of)
{
    // A pooled list still holds its last borrower's entries; without the clear they would precede
    // the new ones and give a different record.
    list.clear();
    for (const auto& item : items)
    {
        list.push_back(index_of(item));
    }
}

// Used when a frame's denotation views are packed into indices.
constexpr auto view_index = [](const auto& view) { return view.get_index(); };
// Used when stored argument indices are copied unchanged, which holds only because both execution
// repositories share one denotation repository.
constexpr auto same_index = [](auto index) { return index; };

/// The index in `target` of the call stack `stack` of another execution
/// repository over the same state, denotation and policy repositories (so
/// every index its records name means the same in `target`): its callers,
/// outermost first, then itself, copied into `target` with their register
/// values and call arguments, each in a working record borrowed from
/// `builder` and given back on every path. `std::logic_error` "Call stack
/// caller chain is not finite." before anything is copied when a caller's
/// index is not below its frame's.
template<typename T>
zub::Index<CallStack> copy_call_stack(ExecutionRepository<T>& target, ExecutionBuilder<T>& builder, const CallStackView<T>& stack)
{
    // The chain is gathered innermost first. For a stack 7 called by 3 called by 1 it becomes 7,
    // 3, 1.
    const auto& source = stack.get_repository();
    std::vector<zub::Index<CallStack>> chain { stack.get_index() };
    for (auto caller = source[chain.back()].caller; caller.has_value(); caller = source[chain.back()].caller)
    {
        // Requiring a strict descent bounds the walk, since indices cannot fall below 0. Frame 3
        // with caller 3 or 5 would throw here, while nothing has been interned yet.
        if (caller->value >= chain.back().value)
        {
            throw_caller_chain_not_finite();
        }
        chain.push_back(*caller);
    }
    // Holds the index in `target` of the frame copied last, which is the caller of the next one.
    std::optional<zub::Index<CallStack>> copied;
    // Walks the chain backwards so that a caller has its new index before the frame that names it.
    // With 7, 3, 1 the order is 1, 3, 7.
    for (auto frame = chain.rbegin(); frame != chain.rend(); ++frame)
    {
        const auto& stored = source[*frame];
        zub::PooledRecord<zub::Data<CallStack>> record(builder.get_call_stack_pool());
        record->index = {};
        record->module = stored.module;
        record->memory_state = stored.memory_state;
        {
            const auto& registers = source[stored.registers];
            zub::PooledRecord<zub::Data<RegisterValues>> values(builder.get_register_values_pool());
            values->index = {};
            values->concept_values = registers.concept_values;
            values->role_values = registers.role_values;
            // Equal register values already in `target` are reused, so copying the same chain
            // twice adds no records.
            record->registers = target.get_or_create(*values).first;
        }
        {
            const auto& arguments = source[stored.arguments];
            zub::PooledRecord<zub::Data<CallArguments>> lists(builder.get_call_arguments_pool());
            lists->index = {};
            fill_indices<kr::dl::ConceptTag>(lists->concept_arguments, arguments.concept_arguments, same_index);
            fill_indices<kr::dl::RoleTag>(lists->role_arguments, arguments.role_arguments, same_index);
            fill_indices<kr::dl::BooleanTag>(lists->boolean_arguments, arguments.boolean_arguments, same_index);
            fill_indices<kr::dl::NumericalTag>(lists->numerical_arguments, arguments.numerical_arguments, same_index);
            record->arguments = target.get_or_create(*lists).first;
        }
        // The outermost frame must be stored without a caller, and the pooled record may still
        // carry one from an earlier use.
        record->caller.reset();
        if (copied)
        {
            record->caller.emplace(*copied);
        }
        copied = target.get_or_create(*record).first;
    }
    // Always engaged, because the chain starts with the stack itself and the loop therefore runs
    // at least once.
    return *copied;
}
}

// Views are read through the repository of `stack`, which may differ from `repository`; `intern`
// settles that difference for the caller.
template<typename T>
CallFrame<T>::CallFrame(ExecutionRepository<T>& repository, ExecutionBuilder<T>& builder, const ExtPolicyView<ModuleProgram>& program, const CallStackView<T>& stack) :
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
    // Cleared for now; the real indices are known only once the two nested records are interned
    // below.
    stack->registers = {};
    stack->arguments = {};
    stack->caller.reset();
    {
        zub::PooledRecord<zub::Data<RegisterValues>> values(builder.get_register_values_pool());
        values->index = {};
        // Empties the slots first, as the loop writes only occupied registers and an absent one
        // must stay absent in the record.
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
                // The order of the pair is kept, since a role relates its first object to its
                // second.
                values->role_values[k].emplace(ObjectPair { pair->first.get_index(), pair->second.get_index() });
            }
        }
        stack->registers = repository.get_or_create(*values).first;
    }
    {
        zub::PooledRecord<zub::Data<CallArguments>> lists(builder.get_call_arguments_pool());
        lists->index = {};
        fill_indices<kr::dl::ConceptTag>(lists->concept_arguments, arguments.concepts, view_index);
        fill_indices<kr::dl::RoleTag>(lists->role_arguments, arguments.roles, view_index);
        fill_indices<kr::dl::BooleanTag>(lists->boolean_arguments, arguments.booleans, view_index);
        fill_indices<kr::dl::NumericalTag>(lists->numerical_arguments, arguments.numericals, view_index);
        stack->arguments = repository.get_or_create(*lists).first;
    }
    if (caller)
    {
        // A caller read from another execution repository is copied here, so
        // that the index stored names the same frame.
        stack->caller.emplace(&caller->get_repository() == &repository ? caller->get_index() : copy_call_stack(repository, builder, *caller));
    }
    return { repository, repository.get_or_create(*stack).first };
}

template<typename T>
EvaluationContext<T>::EvaluationContext(ExecutionRepository<T>& repository,
                                        ExecutionBuilder<T>& builder,
                                        const ExtPolicyView<ModuleProgram>& program,
                                        const ExecutionStateView<T>& state) :
    m_repository(checked_repository(repository, state)),
    m_builder(builder),
    m_program(program),
    m_state(ext::get_state(state)),
    m_frame(repository, builder, program, get_call_stack(state))
{
    // The index alone does not identify a program: index 2 in another policy repository names a
    // different one, so the repository address is compared too.
    const auto& own = state.get_repository();
    if (&m_program.get_repository() != own.get_policy_repository().get() || m_program.get_index() != state.get_data().program)
    {
        throw_execution_state_of_another_program();
    }
}

template<typename T>
void EvaluationContext<T>::set_state(StateView<T> state)
{
    // Tested before the assignment, so a refused state leaves the context as it was. The frame is
    // not touched by a replacement either.
    if (state.get_state_repository() != m_repository.get_state_repository())
    {
        throw_planning_state_of_another_repository();
    }
    m_state = std::move(state);
}

template<typename T>
ExecutionStateView<T> EvaluationContext<T>::intern(ExecutionPhase phase) const
{
    // If a later step throws, the frame's records stay interned and are found again on the next
    // attempt.
    const auto stack = m_frame.intern();
    zub::PooledRecord<zub::Data<ExecutionState<T>>> record(m_builder.get_execution_state_pool());
    record->index = {};
    record->program = m_program.get_index();
    record->state = zub::Index<qel::planning::State<T>>(m_state.get_index());
    record->call_stack = stack.get_index();
    record->phase = phase;
    return { m_repository, m_repository.get_or_create(*record).first };
}

// The header declares these instantiations extern, so another tag needs a line both here and
// there.
template class CallFrame<qel::GroundTag>;
template class CallFrame<qel::LiftedTag>;
template class EvaluationContext<qel::GroundTag>;
template class EvaluationContext<qel::LiftedTag>;

}
