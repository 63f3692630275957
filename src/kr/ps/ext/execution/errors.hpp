/*
 * Raises the exceptions by which module-program execution refuses its input, with the type telling
 * the kind of failure. An unsuitable argument gives `std::invalid_argument`, a caller chain out of
 * order `std::logic_error`, and a record outlived by its policies `std::out_of_range`. None of the
 * functions returns, so code after a call to one can rely on the tested condition.
 */
#pragma once

#include <stdexcept>

// The failures of module-program execution with a fixed message, one thrower
// per message.
namespace talvo::kr::ps::ext
{

[[noreturn]] inline void throw_rule_of_another_program() { throw std::invalid_argument("The rule must be a rule of the expander's program."); }

[[noreturn]] inline void throw_execution_state_of_another_task_context() { throw std::invalid_argument("The execution state belongs to another task context."); }

[[noreturn]] inline void throw_planning_state_of_another_task_context() { throw std::invalid_argument("The planning state belongs to another task context."); }

[[noreturn]] inline void throw_invalid_execution_phase() { throw std::invalid_argument("invalid ExecutionPhase"); }

// Raised when a caller's index is not below its frame's, for example frame 4 naming caller 4. A
// handler for `std::logic_error` also catches the other exceptions here, as their types derive
// from it.
[[noreturn]] inline void throw_caller_chain_not_finite() { throw std::logic_error("Call stack caller chain is not finite."); }

[[noreturn]] inline void throw_invalid_module_program_outcome() { throw std::invalid_argument("invalid ModuleProgramOutcome"); }

// Covers a different policy repository as well as a different index in the same one.
[[noreturn]] inline void throw_execution_state_of_another_program()
{
    throw std::invalid_argument("EvaluationContext requires an execution state from the selected program.");
}

[[noreturn]] inline void throw_foreign_execution_repository()
{
    throw std::invalid_argument("EvaluationContext requires an execution repository over the state's planning, denotation and policy repositories.");
}

[[noreturn]] inline void throw_builder_of_another_task_context()
{
    throw std::invalid_argument("EvaluationContext requires the execution builder of its execution repository's task context.");
}

// Raised before the state is replaced, so the context remains usable with its old one.
[[noreturn]] inline void throw_planning_state_of_another_repository()
{
    throw std::invalid_argument("EvaluationContext requires a planning state of its execution repository's state repository.");
}

/// A view of a call stack or an execution state kept across a clear of the
/// policy repository whose records it names.
[[noreturn]] inline void throw_execution_record_of_cleared_policies()
{
    throw std::out_of_range("The policy repository was cleared after this execution record was made: the program, modules and memory states it named are gone.");
}

}
