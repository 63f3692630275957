#pragma once

#include <fmt/format.h>

#include <cstdint>
#include <new>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>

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
