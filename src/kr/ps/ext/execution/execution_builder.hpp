#pragma once

#include "foundation/record_pool.hpp"
#include "kr/ps/ext/execution/records.hpp"

namespace talvo::kr::ps::ext
{

template<typename T>
class ExecutionRepository;

/// Lends the working records in which execution records are assembled before
/// they are interned: one pool per record kind. A new working record has
/// every index MAX, every optional absent, every list empty and, for an
/// execution state, the external phase; a record given back keeps what its
/// last borrower left, so a borrower resets the fields it uses and gives the
/// record back on every path (`zub::PooledRecord` does). Giving back never
/// allocates. Neither copied nor moved; one thread at a time.
template<typename T>
class ExecutionBuilder
{
public:
    /// A builder of the task context whose execution repository is
    /// `repository` (none: a builder of no task context).
    explicit ExecutionBuilder(const ExecutionRepository<T>* repository = nullptr) noexcept : m_repository(repository) {}
    ExecutionBuilder(const ExecutionBuilder&) = delete;
    ExecutionBuilder& operator=(const ExecutionBuilder&) = delete;

    zub::RecordPool<zub::Data<RegisterValues>>& get_register_values_pool() noexcept { return m_register_values; }
    zub::RecordPool<zub::Data<CallArguments>>& get_call_arguments_pool() noexcept { return m_call_arguments; }
    zub::RecordPool<zub::Data<CallStack>>& get_call_stack_pool() noexcept { return m_call_stacks; }
    zub::RecordPool<zub::Data<ExecutionState<T>>>& get_execution_state_pool() noexcept { return m_execution_states; }

    /// Whether this is the builder of the task context whose execution
    /// repository is `repository`.
    bool is_builder_of(const ExecutionRepository<T>& repository) const noexcept { return m_repository == &repository; }

private:
    zub::RecordPool<zub::Data<RegisterValues>> m_register_values;
    zub::RecordPool<zub::Data<CallArguments>> m_call_arguments;
    zub::RecordPool<zub::Data<CallStack>> m_call_stacks;
    zub::RecordPool<zub::Data<ExecutionState<T>>> m_execution_states;
    const ExecutionRepository<T>* m_repository;
};

}
