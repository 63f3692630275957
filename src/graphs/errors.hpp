#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>

namespace talvo::graphs
{

/// Code run by a container operation (a Python property's comparison, text
/// or release) changed the container; the operation stops before it reads
/// storage that the change may have freed.
[[noreturn]] inline void throw_changed_during_operation() { throw std::runtime_error("The graph changed during an operation on it."); }

/// An index iterator's graph changed after the iterator was made.
[[noreturn]] inline void throw_changed_during_iteration() { throw std::runtime_error("The graph changed during iteration."); }

/// A traversal visitor changed the graph it visits.
[[noreturn]] inline void throw_changed_during_traversal() { throw std::runtime_error("The graph changed during traversal."); }

}
