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

/// A shortest-path algorithm read a NaN weight, which compares false with
/// every distance and would leave the results meaningless.
[[noreturn]] inline void throw_nan_weight(std::uint32_t edge)
{
    throw std::invalid_argument("The weight of edge " + std::to_string(edge) + " is NaN.");
}

}
