#pragma once

#include "graphs/certificates/available_memory.hpp"
#include "graphs/errors.hpp"

#include <fmt/format.h>

#include <cstdint>
#include <string>
#include <string_view>

namespace talvo::graphs
{

/// n * m, or the largest 64-bit value when that does not fit.
constexpr std::uint64_t saturating_multiply(std::uint64_t lhs, std::uint64_t rhs)
{
    std::uint64_t result = 0;
    return __builtin_mul_overflow(lhs, rhs, &result) ? UINT64_MAX : result;
}

constexpr std::uint64_t saturating_add(std::uint64_t lhs, std::uint64_t rhs)
{
    std::uint64_t result = 0;
    return __builtin_add_overflow(lhs, rhs, &result) ? UINT64_MAX : result;
}

/// What one heap block of `bytes` costs at most beside them: the allocator's
/// header and the rounding to its alignment.
inline constexpr std::uint64_t allocation_overhead_bytes = 32;

/// Counts the bytes a computation holds and refuses, before its caller
/// allocates them, any step that would take the run past what the system
/// could give it, with `WorkingMemoryError` (a `std::bad_alloc`) naming the
/// sizes. The system is asked once, when the run first outgrows
/// `small_run_bytes`, so that small runs never read it; the budget is then
/// what the run held so far plus what the system could still give.
class WorkingMemory
{
public:
    static constexpr std::uint64_t small_run_bytes = std::uint64_t { 64 } << 20;

    /// The run is named in messages as "`computation` of `num_vertices`
    /// vertices"; `computation` must outlive the counter.
    WorkingMemory(std::string_view computation, std::uint64_t num_vertices) noexcept : m_computation(computation), m_num_vertices(num_vertices) {}

    /// Counts `bytes` more as held before the run starts.
    void take(std::uint64_t bytes) { take_in_round(bytes, 0); }

    /// Counts `bytes` more as held in refinement round `round` (from 1).
    void take_in_round(std::uint64_t bytes, std::uint64_t round) { m_held = require_room(bytes, round); }

    /// Refuses round `round` early when `bytes` more, which it will surely
    /// take, would not fit; counts nothing. Returns what the run would hold.
    std::uint64_t require_room(std::uint64_t bytes, std::uint64_t round)
    {
        const std::uint64_t needed = saturating_add(m_held, bytes);
        if (needed > small_run_bytes && !m_budget_known)
        {
            m_budget = saturating_add(m_held, available_memory_bytes());
            m_budget_known = true;
        }
        if (m_budget_known && needed > m_budget)
        {
            throw_working_memory_exceeded(fmt::format("{} of {} vertices", m_computation, m_num_vertices),
                                          round == 0 ? std::string() : fmt::format(" by round {}", round),
                                          needed,
                                          m_budget);
        }
        return needed;
    }

private:
    std::string_view m_computation;
    std::uint64_t m_num_vertices;
    std::uint64_t m_held = 0;
    std::uint64_t m_budget = 0;
    bool m_budget_known = false;
};

}
