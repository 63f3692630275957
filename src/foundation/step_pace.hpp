#pragma once

#include <algorithm>
#include <chrono>
#include <cstddef>

namespace zub
{

/// When a loop of small steps, whose cost may change as it goes, reads the
/// clock for a check that needs no read at each step (a stop poll's): once
/// per `pace` steps, as many as took `quick` at the pace of the steps between
/// the last two reads, at least 1, at most twice as many as the last read
/// came after and at most `max_pace`. The first read comes after the first
/// step. The reads then come about every `quick` where steps take longer
/// than `quick / max_pace`, and once per `max_pace` steps where they are
/// quicker; where the steps' cost jumps, the next read comes at most
/// `max_pace` such steps late, and the pace falls to their cost there.
class StepPace
{
public:
    using Clock = std::chrono::steady_clock;

    static constexpr std::size_t max_pace = 256;
    static constexpr std::chrono::milliseconds quick { 1 };

    /// `start`: the time the loop started, which the first read measures
    /// the first step's pace from.
    explicit StepPace(Clock::time_point start) noexcept : m_last_read(start) {}

    /// How many steps may run before the next read: at least 1.
    std::size_t steps_before_read() const noexcept { return m_pace - m_steps; }

    /// Counts `steps` steps, at most `steps_before_read()`: whether the clock
    /// is to be read now. After a true answer the caller reads the clock and
    /// passes the time to `read_at` before it counts more.
    bool is_due_after(std::size_t steps) noexcept
    {
        m_steps += steps;
        return m_steps >= m_pace;
    }

    /// Sets the pace from `now`, the time read after the steps counted since
    /// the last read.
    void read_at(Clock::time_point now) noexcept
    {
        const auto most = std::min(2 * m_pace, max_pace);
        const auto elapsed = (now - m_last_read).count();
        constexpr auto quick_ticks = std::chrono::duration_cast<Clock::duration>(quick).count();
        const auto steps_in_quick = quick_ticks * static_cast<Clock::rep>(m_steps);
        m_pace = elapsed <= 0 || elapsed * static_cast<Clock::rep>(most) < steps_in_quick ? most : std::max<std::size_t>(1, static_cast<std::size_t>(steps_in_quick / elapsed));
        m_steps = 0;
        m_last_read = now;
    }

private:
    Clock::time_point m_last_read;
    std::size_t m_pace = 1;
    /// The steps counted since the last read.
    std::size_t m_steps = 0;
};

}
