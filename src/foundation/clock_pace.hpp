#pragma once

#include <chrono>
#include <cstdint>

namespace zub
{

/// When a loop that checks a time limit at each of its steps reads the clock:
/// at the first check, then at every `quick_pace`-th check while, at the pace
/// of the checks since the last read, `quick_pace` of them take under
/// `quick`, and at every check otherwise. A loop whose checks come in
/// microseconds reads the clock once per `quick_pace` checks; one whose checks
/// come slower than `quick / quick_pace` reads it at each; either way a limit
/// is seen within about `quick` of work at the pace of the last checks, plus
/// the step under way.
class ClockPace
{
public:
    using Clock = std::chrono::steady_clock;

    static constexpr std::int64_t quick_pace = 16;
    static constexpr std::chrono::milliseconds quick { 1 };

    /// `start`: the time the loop started, which the first read measures
    /// the first check's pace from.
    explicit ClockPace(Clock::time_point start) noexcept : m_last_read(start) {}

    /// Counts one check: whether the clock is to be read at it. After a true
    /// answer the caller reads the clock and passes the time to `read_at`
    /// before the next check.
    bool is_due() noexcept { return --m_checks_before_read == 0; }

    /// Sets when the next read is due from `now`, the time read at a check
    /// that `is_due` said was due.
    void read_at(Clock::time_point now) noexcept
    {
        const bool quick_checks = (now - m_last_read) * quick_pace < quick * m_checks_read;
        m_checks_read = quick_checks ? quick_pace : 1;
        m_checks_before_read = m_checks_read;
        m_last_read = now;
    }

private:
    Clock::time_point m_last_read;
    /// The checks that the next read comes after: those since the last read,
    /// and those left before it.
    std::int64_t m_checks_read = 1;
    std::int64_t m_checks_before_read = 1;
};

}
