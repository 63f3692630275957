/*
 * Compiles the execution record tables and the execution repository for the ground and the lifted
 * tag, and supplies two repository members out of line. The explicit instantiations come last.
 */
#include "kr/ps/ext/execution/errors.hpp"
#include "kr/ps/ext/execution/execution_repository.hpp"
#include "kr/ps/repository.hpp"

template<typename T>
std::uint64_t talvo::kr::ps::ext::ExecutionRepository<T>::get_clear_count() const noexcept
{
    // A repository with no policy repository attached reports zero clears instead of dereferencing
    // null.
    return m_policy_repository ? m_policy_repository->get_clear_count() : 0;
}

template<typename T>
void talvo::kr::ps::ext::ExecutionRepository<T>::throw_stale_view()
{
    throw_execution_record_of_cleared_policies();
}

template class zub::IndexedHashSet<talvo::kr::ps::ext::RegisterValues>;
template class zub::IndexedHashSet<talvo::kr::ps::ext::CallArguments>;
template class zub::IndexedHashSet<talvo::kr::ps::ext::CallStack>;
template class zub::IndexedHashSet<talvo::kr::ps::ext::ExecutionState<qel::GroundTag>>;
template class zub::IndexedHashSet<talvo::kr::ps::ext::ExecutionState<qel::LiftedTag>>;
// An explicit class instantiation emits the members defined up to this point, so both definitions
// above must precede it.
template class talvo::kr::ps::ext::ExecutionRepository<qel::GroundTag>;
template class talvo::kr::ps::ext::ExecutionRepository<qel::LiftedTag>;
