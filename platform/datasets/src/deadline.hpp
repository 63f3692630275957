#pragma once

#include <chrono>
#include <optional>

namespace talvo::datasets
{

/// The end of an optional time budget that starts when the deadline is made.
class Deadline
{
public:
    using Clock = std::chrono::steady_clock;

    explicit Deadline(std::optional<std::chrono::nanoseconds> budget) : m_start(Clock::now()), m_budget(budget) {}

    /// Whether the budget is used up; never without a budget. A budget of zero
    /// or less has passed from the start.
    bool has_passed() const { return m_budget && Clock::now() - m_start >= *m_budget; }

private:
    Clock::time_point m_start;
    std::optional<std::chrono::nanoseconds> m_budget;
};

}
