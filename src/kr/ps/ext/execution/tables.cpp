#include "kr/ps/ext/execution/execution_repository.hpp"

template class zub::IndexedHashSet<talvo::kr::ps::ext::RegisterValues>;
template class zub::IndexedHashSet<talvo::kr::ps::ext::CallArguments>;
template class zub::IndexedHashSet<talvo::kr::ps::ext::CallStack>;
template class zub::IndexedHashSet<talvo::kr::ps::ext::ExecutionState<qel::GroundTag>>;
template class zub::IndexedHashSet<talvo::kr::ps::ext::ExecutionState<qel::LiftedTag>>;
template class talvo::kr::ps::ext::ExecutionRepository<qel::GroundTag>;
template class talvo::kr::ps::ext::ExecutionRepository<qel::LiftedTag>;
