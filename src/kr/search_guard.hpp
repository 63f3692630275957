#pragma once

// The guard of the searches that run without the interpreter lock (the
// sketch search, the module-program search): one busy mark per task search
// context, so that two searches never register states into one state
// repository at once, and one interrupt hook, through which a running search
// (or structural termination test) learns that it must stop. The
// repositories that they read count them themselves
// (kr/repository_readers.hpp). Made by the kr library, which holds the
// process-wide state.

#include <chrono>
#include <cstdint>

namespace talvo::kr
{

/// The key of a task search context in the marks: the address of its state
/// repository, which every task context made over it shares through its
/// execution repository, so that whatever holds an execution repository can
/// find the mark.
template<typename ExecutionRepository>
const void* search_context_key(const ExecutionRepository& repository) noexcept
{
    return repository.get_state_repository().get();
}

/// Marks a task search context (ground or lifted, by its key) as in use by a
/// running search for the mark's lifetime. Throws `std::runtime_error` "The
/// task context is in use by a running search." when the context is marked
/// already.
class SearchContextMark
{
public:
    explicit SearchContextMark(const void* search_context);
    ~SearchContextMark();
    SearchContextMark(const SearchContextMark&) = delete;
    SearchContextMark& operator=(const SearchContextMark&) = delete;

private:
    const void* m_search_context;
};

/// Throws `std::runtime_error` "The task context is in use by a running
/// search." while the search context of `key` is marked: the entries that
/// register states or intern records into a task context call it first.
void require_search_context_free(const void* key);

/// Sets the check that running searches call to learn whether to stop; null
/// (the default) means never. Set once by the module at import.
void set_stop_check(bool (*check)() noexcept);

/// Thrown by `StopPoll::poll` when the check said stop. Only the search
/// entries catch it; nothing translates it.
struct SearchInterrupted
{
};

/// The stop check as one running search polls it: the check is called at
/// the first poll once 100 ms have passed since it was last called (or since
/// the poll was made), however long the work between two polls takes.
class StopPoll
{
public:
    using Clock = std::chrono::steady_clock;

    StopPoll();

    /// Reads the clock, and calls the check when it is due. Throws
    /// `SearchInterrupted` when the check says stop.
    void poll() { poll(Clock::now()); }

    /// `poll` at `now`, a time just read, for a caller that reads the clock
    /// for a limit of its own as well.
    void poll(Clock::time_point now)
    {
        if (now >= m_next_check)
        {
            check();
        }
    }

    /// Counts `steps` steps of small, bounded work (one comparison of a
    /// sort, one transition looked at) and polls at every `steps_per_poll`
    /// of them: for the sites where reading the clock at every step would
    /// cost more than the step.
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

    void check();

    Clock::time_point m_next_check;
    std::uint64_t m_steps = 0;
};

}
