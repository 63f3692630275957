#pragma once

#include <stdexcept>
#include <string>

// The failures of the graph containers and algorithms with a fixed message,
// one thrower per message. Each throws before the graph is changed.
namespace talvo::graphs
{

/// "Vertex indices are exhausted." or "Edge indices are exhausted.", after `what`.
[[noreturn]] inline void throw_indices_exhausted(const char* what) { throw std::length_error(std::string(what) + " indices are exhausted."); }

[[noreturn]] inline void throw_edges_out_of_source_order() { throw std::invalid_argument("edges must be added in order of their sources"); }

[[noreturn]] inline void throw_graph_changed_during_traversal() { throw std::runtime_error("The graph changed during traversal."); }

[[noreturn]] inline void throw_graph_changed_during_iteration() { throw std::runtime_error("The graph changed during iteration."); }

/// The failed bounds check of a vector property map, the same on every platform.
[[noreturn]] inline void throw_vector_index_out_of_range() { throw std::out_of_range("vector"); }

/// A vertex of a traversal path without its recorded parent.
[[noreturn]] inline void throw_missing_parent() { throw std::out_of_range("unordered_map::at: key not found"); }

}
