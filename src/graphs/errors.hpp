#pragma once

#include <fmt/format.h>

#include <cstdint>
#include <new>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>

// The failures of the graph containers and algorithms with a fixed message,
// one thrower per message. Each throws before the graph is changed.
namespace talvo::graphs
{

/// "Vertex indices are exhausted." or "Edge indices are exhausted.", after `what`.
[[noreturn]] inline void throw_indices_exhausted(const char* what) { throw std::length_error(std::string(what) + " indices are exhausted."); }

[[noreturn]] inline void throw_edges_out_of_source_order() { throw std::invalid_argument("edges must be added in order of their sources"); }

[[noreturn]] inline void throw_graph_changed_during_traversal() { throw std::runtime_error("The graph changed during traversal."); }

[[noreturn]] inline void throw_graph_changed_during_iteration() { throw std::runtime_error("The graph changed during iteration."); }

/// Code run by a container operation (a Python property's comparison, text
/// or release) changed the container; the operation stops before it reads
/// storage that the change may have freed, and the container is as that
/// code left it.
[[noreturn]] inline void throw_graph_changed_during_operation() { throw std::runtime_error("The graph changed during an operation on it."); }

/// The failed bounds check of a vector property map, the same on every platform.
[[noreturn]] inline void throw_vector_index_out_of_range() { throw std::out_of_range("vector"); }

/// A vertex of a traversal path without its recorded parent.
[[noreturn]] inline void throw_missing_parent() { throw std::out_of_range("unordered_map::at: key not found"); }

/// A shortest-path algorithm read a NaN weight, which compares false with
/// every distance and would leave the results meaningless.
[[noreturn]] inline void throw_nan_weight(std::uint32_t edge) { throw std::invalid_argument("The weight of edge " + std::to_string(edge) + " is NaN."); }

/// Raised before a computation allocates working memory that cannot be had.
class WorkingMemoryError : public std::bad_alloc
{
public:
    explicit WorkingMemoryError(std::string message) : m_message(std::move(message)) {}

    const char* what() const noexcept override { return m_message.c_str(); }

private:
    std::string m_message;
};

/// `computation` names the run and its size, `stage` where it stands ("" before it starts).
[[noreturn]] inline void throw_working_memory_exceeded(std::string_view computation, std::string_view stage, std::uint64_t needed, std::uint64_t available)
{
    throw WorkingMemoryError(fmt::format("{} needs about {} bytes of working memory{}, but only {} bytes are available", computation, needed, stage, available));
}

}
