#pragma once

#include <algorithm>
#include <chrono>
#include <optional>

namespace zub
{

/// The end of an optional wall-time budget that starts when the deadline is
/// made: every time-limited search of the library reads its limit through
/// one.
class Deadline
{
public:
    using Clock = std::chrono::steady_clock;

    explicit Deadline(std::optional<std::chrono::nanoseconds> budget) : m_start(Clock::now())
    {
        // A budget beyond the clock's range is no limit.
        if (budget && std::chrono::duration_cast<Clock::duration>(*budget) < Clock::time_point::max() - m_start)
        {
            m_end = m_start + std::max(std::chrono::duration_cast<Clock::duration>(*budget), Clock::duration::zero());
        }
    }

    /// Whether the budget is used up; never without a budget. A budget of zero
    /// or less has passed from the start.
    bool has_passed() const { return m_end && has_passed(Clock::now()); }

    /// Whether the budget is used up at `now`, a time just read.
    bool has_passed(Clock::time_point now) const { return m_end && now >= *m_end; }

    /// The wall time since the start.
    Clock::duration elapsed() const { return Clock::now() - m_start; }

private:
    Clock::time_point m_start;
    std::optional<Clock::time_point> m_end;
};

}
