#pragma once

// The readers of a repository that run without the interpreter lock: the
// sketch search, the module-program search and the structural termination
// test read policy and constructor repositories while other Python threads
// run. Each repository counts them and refuses to be written while any runs.

#include "kr/errors.hpp"
#include "kr/repository_count.hpp"

namespace talvo::kr
{

/// The number of running readers of one repository. `require_none` throws
/// `std::runtime_error` "The repository is in use by a running search or
/// termination test." while a reader runs.
using RepositoryReaders = RepositoryCount<&throw_repository_in_use>;

/// Counts one reader of a repository for the mark's lifetime: readers do not
/// exclude each other.
using RepositoryReadMark = CountedMark<RepositoryReaders>;

}
