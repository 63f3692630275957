#pragma once

#include "foundation/indexed_hash_set.hpp"
#include "foundation/repository_identity.hpp"
#include "foundation/view.hpp"
#include "kr/dl/semantics/denotation_repository.hpp"
#include "kr/ps/ext/execution/records.hpp"
#include "kr/ps/repository_fwd.hpp"
#include "qel/planning/state_repository.hpp"

#include <cstdint>
#include <memory>
#include <utility>

namespace talvo::kr::ps::ext
{

/// Interns the records of module-program execution on one task: register
/// values, call arguments, call stacks and execution states, one table each,
/// numbered from 0. Records are only added, never changed or moved, so every
/// index stays valid while the repository lives. Its identity index is what
/// views of its records compare and hash by. It shares the repositories its
/// records refer to: the task's states, the argument denotations (whose
/// planning repository holds the register objects) and the Ext policies
/// (modules, memory states, programs). Destruction releases those first, then
/// the tables from the last to the first. Never copied or moved; one thread
/// at a time, nothing locks. Made in a `std::shared_ptr`, it gives a share of
/// itself to what must keep it alive without holding the object that made it
/// (the views of a caller chain read from Python).
///
/// Its records are never removed, but a clear of the policy repository gives
/// the program, module and memory-state indices of its call stacks and
/// execution states other meanings: views of those made before such a clear
/// are stale (`zub::View::is_stale`) and refuse to be read.
template<typename T>
class ExecutionRepository :
    public zub::RepositoryIdentity<std::uint32_t>,
    public std::enable_shared_from_this<ExecutionRepository<T>>
{
public:
    ExecutionRepository(std::uint32_t index,
                        std::shared_ptr<qel::planning::StateRepository<T>> state_repository,
                        std::shared_ptr<kr::dl::semantics::DenotationRepository> denotation_repository,
                        std::shared_ptr<ps::Repository<ExtFamilyTag>> policy_repository) :
        RepositoryIdentity(index),
        m_state_repository(std::move(state_repository)),
        m_denotation_repository(std::move(denotation_repository)),
        m_policy_repository(std::move(policy_repository))
    {
    }

    const std::shared_ptr<qel::planning::StateRepository<T>>& get_state_repository() const noexcept { return m_state_repository; }
    const std::shared_ptr<kr::dl::semantics::DenotationRepository>& get_denotation_repository() const noexcept { return m_denotation_repository; }
    const std::shared_ptr<ps::Repository<ExtFamilyTag>>& get_policy_repository() const noexcept { return m_policy_repository; }

    /// The clear count of the policy repository: what the views of call
    /// stacks and execution states keep.
    std::uint64_t get_clear_count() const noexcept;

    /// The error of a stale view of a call stack or an execution state:
    /// `throw_execution_record_of_cleared_policies`.
    [[noreturn]] static void throw_stale_view();

    /// The index of the stored record equal to `record` (false; `record` is
    /// left as it was), or of a new copy of it (true; its index is written
    /// into `record`). A throw leaves the table as it was.
    std::pair<zub::Index<RegisterValues>, bool> get_or_create(zub::Data<RegisterValues>& record) { return m_register_values.insert(record); }
    std::pair<zub::Index<CallArguments>, bool> get_or_create(zub::Data<CallArguments>& record) { return m_call_arguments.insert(record); }
    std::pair<zub::Index<CallStack>, bool> get_or_create(zub::Data<CallStack>& record) { return m_call_stacks.insert(record); }
    std::pair<zub::Index<ExecutionState<T>>, bool> get_or_create(zub::Data<ExecutionState<T>>& record) { return m_execution_states.insert(record); }

    /// The stored record of an index; `std::out_of_range` "Symbol index not
    /// found in local repository." for an index outside its table.
    const zub::Data<RegisterValues>& operator[](zub::Index<RegisterValues> index) const { return m_register_values[index]; }
    const zub::Data<CallArguments>& operator[](zub::Index<CallArguments> index) const { return m_call_arguments[index]; }
    const zub::Data<CallStack>& operator[](zub::Index<CallStack> index) const { return m_call_stacks[index]; }
    const zub::Data<ExecutionState<T>>& operator[](zub::Index<ExecutionState<T>> index) const { return m_execution_states[index]; }

    const zub::IndexedHashSet<RegisterValues>& get_register_values() const noexcept { return m_register_values; }
    const zub::IndexedHashSet<CallArguments>& get_call_arguments() const noexcept { return m_call_arguments; }
    const zub::IndexedHashSet<CallStack>& get_call_stacks() const noexcept { return m_call_stacks; }
    const zub::IndexedHashSet<ExecutionState<T>>& get_execution_states() const noexcept { return m_execution_states; }

private:
    zub::IndexedHashSet<RegisterValues> m_register_values;
    zub::IndexedHashSet<CallArguments> m_call_arguments;
    zub::IndexedHashSet<CallStack> m_call_stacks;
    zub::IndexedHashSet<ExecutionState<T>> m_execution_states;
    std::shared_ptr<qel::planning::StateRepository<T>> m_state_repository;
    std::shared_ptr<kr::dl::semantics::DenotationRepository> m_denotation_repository;
    std::shared_ptr<ps::Repository<ExtFamilyTag>> m_policy_repository;
};

}

/// Register values and call arguments name no policy records: their views
/// stay current across a clear of the policy repository.
template<typename T>
inline constexpr bool zub::tracks_clears_v<talvo::kr::ps::ext::RegisterValues, talvo::kr::ps::ext::ExecutionRepository<T>> = false;
template<typename T>
inline constexpr bool zub::tracks_clears_v<talvo::kr::ps::ext::CallArguments, talvo::kr::ps::ext::ExecutionRepository<T>> = false;

// Compiled once, in the core library.
extern template class zub::IndexedHashSet<talvo::kr::ps::ext::RegisterValues>;
extern template class zub::IndexedHashSet<talvo::kr::ps::ext::CallArguments>;
extern template class zub::IndexedHashSet<talvo::kr::ps::ext::CallStack>;
extern template class zub::IndexedHashSet<talvo::kr::ps::ext::ExecutionState<qel::GroundTag>>;
extern template class zub::IndexedHashSet<talvo::kr::ps::ext::ExecutionState<qel::LiftedTag>>;
extern template class talvo::kr::ps::ext::ExecutionRepository<qel::GroundTag>;
extern template class talvo::kr::ps::ext::ExecutionRepository<qel::LiftedTag>;
