#pragma once

// The working form of an execution state: its planning state and its current
// call frame unpacked from interned indices into views and lists, so that
// module features can be evaluated against it, and packed back into an
// interned execution state by `intern`.

#include "kr/dl/ext/evaluation/context.hpp"
#include "kr/dl/semantics/planning_state.hpp"
#include "kr/ps/ext/execution/execution_builder.hpp"
#include "kr/ps/ext/execution/execution_repository.hpp"
#include "kr/ps/ext/execution/views.hpp"

#include <optional>
#include <vector>

namespace talvo::kr::ps::ext
{

template<typename T>
using StateView = kr::dl::semantics::StateView<T>;

/// The register block of a frame, laid out as the registers of the Ext
/// description-logic evaluation context, which receives a copy of it on every
/// evaluation: four concept slots, then four role slots, each absent or
/// holding object views.
using RegisterBlock = kr::dl::semantics::ContextRegisters;

/// The call arguments of a frame as denotation views, per category in
/// argument order (position = identifier).
struct FrameArguments
{
    std::vector<kr::dl::semantics::DenotationView<kr::dl::ConceptTag>> concepts;
    std::vector<kr::dl::semantics::DenotationView<kr::dl::RoleTag>> roles;
    std::vector<kr::dl::semantics::DenotationView<kr::dl::BooleanTag>> booleans;
    std::vector<kr::dl::semantics::DenotationView<kr::dl::NumericalTag>> numericals;
};

/// One call frame unpacked from a call stack record. The repository and the
/// builder are not owned; a copy shares them and copies the lists, a move
/// takes the lists over.
template<typename T>
class CallFrame
{
public:
    /// The frame of `stack`, read through the execution repository its view
    /// carries: module, memory state, registers resolved to object views
    /// (`std::out_of_range` "Symbol index not found in any repository layer."
    /// for an object no layer holds), arguments as views of that repository's
    /// denotation repository in stored order, the caller; `repository`,
    /// `builder` and `program` are stored for `intern`. Look-up failures
    /// propagate ("Symbol index not found in local repository.").
    CallFrame(ExecutionRepository<T>& repository, ExecutionBuilder<T>& builder, const ExtPolicyView<ModuleProgram>& program, const CallStackView<T>& stack);

    /// The call stack record of this frame in `repository`, found or created
    /// with its register values and call arguments (in that order), each
    /// assembled in a working record borrowed from `builder` and given back
    /// on every path. A caller read from another execution repository (one
    /// over the same state, denotation and policy repositories) is first
    /// copied into `repository` with its whole caller chain, outermost first,
    /// so that the stored caller index names the same frame there
    /// (`std::logic_error` "Call stack caller chain is not finite." for a
    /// chain whose indices do not descend). Interning failures propagate;
    /// records interned before the failure stay.
    CallStackView<T> intern() const;

    ExecutionRepository<T>& repository;
    ExecutionBuilder<T>& builder;
    ExtPolicyView<ModuleProgram> program;
    ExtPolicyView<Module> module;
    ExtPolicyView<MemoryState> memory_state;
    RegisterBlock registers;
    FrameArguments arguments;
    /// Empty; nothing here fills or reads them.
    FrameArguments scratch_arguments;
    std::optional<CallStackView<T>> caller;
};

/// An execution state unpacked for evaluation, over a planning state that
/// may be replaced. It refers to the execution repository and builder
/// without owning them; they and the program's policy repository must
/// outlive it. One thread at a time; nothing locks.
template<typename T>
class EvaluationContext
{
public:
    /// The context of `state` (read through the execution repository its view
    /// carries, which interns into `repository`):
    /// - `std::invalid_argument` "EvaluationContext requires an execution
    ///   repository over the state's planning, denotation and policy
    ///   repositories." when `repository` is another execution repository
    ///   that does not share those three with the state's, before anything is
    ///   read (its records would name states, denotations and programs of
    ///   other repositories);
    /// - `std::out_of_range` for an execution record or register object not
    ///   found; errors of `get_registered_state` unchanged;
    /// - `std::invalid_argument` "EvaluationContext requires an execution
    ///   state from the selected program." when the state's program is not
    ///   `program` (the same policy repository object and the same index).
    /// Nothing is made on failure.
    EvaluationContext(ExecutionRepository<T>& repository, ExecutionBuilder<T>& builder, const ExtPolicyView<ModuleProgram>& program, const ExecutionStateView<T>& state);

    const ExtPolicyView<ModuleProgram>& get_program() const noexcept { return m_program; }
    const StateView<T>& get_state() const noexcept { return m_state; }
    const CallFrame<T>& get_frame() const noexcept { return m_frame; }
    ExecutionRepository<T>& get_repository() const noexcept { return m_repository; }

    /// Replaces the planning state. `std::invalid_argument` "EvaluationContext
    /// requires a planning state of its execution repository's state
    /// repository." for a state of another state repository (its index would
    /// name another state there); the context is then unchanged.
    void set_state(StateView<T> state);

    /// The execution state of the program, the current planning state, the
    /// frame (interned first, `CallFrame::intern`) and `phase`, found or
    /// created in `repository`. Working records come from the builder and go
    /// back on every path.
    ExecutionStateView<T> intern(ExecutionPhase phase) const;

private:
    ExecutionRepository<T>& m_repository;
    ExecutionBuilder<T>& m_builder;
    ExtPolicyView<ModuleProgram> m_program;
    StateView<T> m_state;
    CallFrame<T> m_frame;
};

// Compiled once per tag, in the core library.
extern template class CallFrame<qel::GroundTag>;
extern template class CallFrame<qel::LiftedTag>;
extern template class EvaluationContext<qel::GroundTag>;
extern template class EvaluationContext<qel::LiftedTag>;

}
