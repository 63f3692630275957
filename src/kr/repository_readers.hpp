#pragma once

// The readers of a repository that other Python code may run beside: the
// sketch search, the module-program search and the structural termination
// test read policy and constructor repositories without the interpreter
// lock, and feature generation reads its grammar's and its output repository
// while signal handlers run. Each repository counts them and refuses, while
// any runs, to be cleared (a policy repository: to be written at all).

#include "kr/errors.hpp"
#include "kr/repository_count.hpp"

namespace talvo::kr
{

/// The number of running readers of one repository. `require_none` throws
/// `std::runtime_error` "The repository is in use by a running search,
/// termination test or feature generation." while a reader runs.
using RepositoryReaders = RepositoryCount<&throw_repository_in_use>;

/// Counts one reader of a repository for the mark's lifetime: readers do not
/// exclude each other.
using RepositoryReadMark = CountedMark<RepositoryReaders>;

}
