#pragma once

// The stop check of a long call: a hook of the caller's that the call runs at
// its safe points (where it holds no lock and no reference into a table that
// the hook could change), at most once per interval of wall time, to learn
// whether it must stop.

#include <chrono>
#include <cstdint>
#include <functional>
#include <utility>

namespace zub
{

/// Run by a long call at its safe points: throws to stop the call, and what
/// it throws passes on to the call's caller, with none of the call's results
/// kept; returns to let the call go on. Empty: the call never stops for it.
using StopCheck = std::function<void()>;

/// A stop check as one long call polls it: the check runs at the first poll
/// once `interval` has passed since it last ran (or since the poll was made),
/// however long the work between two polls takes. Without a check a poll
/// reads no clock.
class StopPoll
{
public:
    using Clock = std::chrono::steady_clock;

    static constexpr std::chrono::milliseconds interval { 100 };

    explicit StopPoll(StopCheck check = {}) : m_check(std::move(check)), m_next_check(m_check ? Clock::now() + interval : Clock::time_point::max()) {}

    /// Whether there is a check to run.
    bool has_check() const noexcept { return static_cast<bool>(m_check); }

    /// Reads the clock, and runs the check when it is due; passes on what the
    /// check throws.
    void poll()
    {
        if (m_check)
        {
            poll(Clock::now());
        }
    }

    /// `poll` at `now`, a time just read, for a caller that reads the clock
    /// for a limit of its own as well.
    void poll(Clock::time_point now)
    {
        if (now >= m_next_check)
        {
            run();
        }
    }

    /// Whether a poll at `now` would run the check: for a call that may not
    /// run it where it stands (a lock held), and stops its step to poll
    /// from a safe point.
    bool is_due(Clock::time_point now) const noexcept { return now >= m_next_check; }

    /// Counts `steps` steps of small, bounded work (one comparison of a sort,
    /// one transition looked at) and polls at every `steps_per_poll` of them:
    /// for the sites where reading the clock at every step would cost more
    /// than the step.
    void tick(std::uint64_t steps = 1)
    {
        m_steps += steps;
        if (m_steps >= steps_per_poll)
        {
            m_steps = 0;
            poll();
        }
    }

private:
    static constexpr std::uint64_t steps_per_poll = 256;

    void run()
    {
        m_check();
        // The interval counts from the check's end: a signal handler may run long.
        m_next_check = Clock::now() + interval;
    }

    StopCheck m_check;
    Clock::time_point m_next_check;
    std::uint64_t m_steps = 0;
};

}
