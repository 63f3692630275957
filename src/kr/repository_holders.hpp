#pragma once

// The repositories whose records name the records of another: a policy
// repository's features name constructors of its constructor repository.
// The named repository counts those that hold records and refuses to be
// cleared while any does, since a clear would hand their constructors'
// indices to other constructors.

#include "kr/errors.hpp"
#include "kr/repository_count.hpp"

namespace talvo::kr
{

/// The number of repositories over one repository that hold records naming
/// its records. `require_none` throws `std::logic_error` "The constructor
/// repository cannot be cleared while a policy repository over it holds
/// records: clear the policy repository first." while a hold is taken;
/// `clear` calls it before it changes anything.
using RepositoryHolders = RepositoryCount<&throw_constructor_repository_held>;

/// Counts one holder for the hold's lifetime.
using RepositoryHold = CountedMark<RepositoryHolders>;

}
