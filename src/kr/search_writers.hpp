#pragma once

// The working objects of a task context that its module-program search
// writes without the interpreter lock and that know no task context of
// theirs: the description-logic builder and denotation repository it
// evaluates with. Python reaches both (the task context's attributes, and
// every context made of them), so each counts the searches that write it,
// and every entry from Python that would write one refuses meanwhile.

#include "kr/errors.hpp"
#include "kr/repository_count.hpp"

namespace talvo::kr
{

/// The running searches that write one object. `require_none` throws
/// `std::runtime_error` "The task context is in use by a running search."
/// while one runs. A search entry marks the objects with the interpreter
/// lock held, before it releases the lock, and drops the marks once it holds
/// the lock again, so an entry from Python that passed `require_none` has
/// ended before a search writes the object.
using SearchWriters = RepositoryCount<&throw_search_context_in_use>;

/// Counts one running search as a writer of an object for the mark's
/// lifetime.
using SearchWriteMark = CountedMark<SearchWriters>;

}
