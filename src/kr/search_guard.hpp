#pragma once

// The guard of the searches that run without the interpreter lock (the
// sketch search, the module-program search): one busy mark per task search
// context, so that two searches never register states into one state
// repository at once, and one interrupt hook, through which a running search
// (or structural termination test) learns that it must stop. The
// repositories that they read count them themselves
// (kr/repository_readers.hpp). Made by the kr library, which holds the
// process-wide state.

#include "foundation/stop_poll.hpp"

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

/// The check that running searches poll: calls the check that
/// `set_stop_check` set, and throws `SearchInterrupted` when it says stop.
zub::StopCheck search_stop_check();

/// The stop check as one running search polls it (`zub::StopPoll`): the
/// check is called at the first poll once 100 ms have passed since it was
/// last called (or since the poll was made), however long the work between
/// two polls takes.
class StopPoll : public zub::StopPoll
{
public:
    StopPoll() : zub::StopPoll(search_stop_check()) {}
};

}
