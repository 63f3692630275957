/*
 * Keeps a process-wide set of the search contexts in use and one process-wide stop callback. A
 * mark holds its context in the set for its own lifetime, and `require_search_context_free` throws
 * for a key found there.
 */
#include "kr/search_guard.hpp"

#include "kr/errors.hpp"

#include <atomic>
#include <cstddef>
#include <mutex>
#include <unordered_set>

namespace talvo::kr
{

namespace
{
std::mutex marks_mutex;
std::unordered_set<const void*> marked_search_contexts;

/// The number of marks held: the checks of the entries skip the mutex while
/// no search runs.
std::atomic<std::size_t> num_marks { 0 };

std::atomic<bool (*)() noexcept> stop_check { nullptr };
}

SearchContextMark::SearchContextMark(const void* search_context) : m_search_context(search_context)
{
    const std::lock_guard lock(marks_mutex);
    if (!marked_search_contexts.insert(search_context).second)
    {
        // The destructor does not run after a throw here, so the entry of the mark that already
        // holds the context stays.
        throw_search_context_in_use();
    }
    ++num_marks;
}

SearchContextMark::~SearchContextMark()
{
    const std::lock_guard lock(marks_mutex);
    marked_search_contexts.erase(m_search_context);
    --num_marks;
}

void require_search_context_free(const void* key)
{
    if (num_marks.load() == 0)
    {
        return;
    }
    const std::lock_guard lock(marks_mutex);
    if (marked_search_contexts.contains(key))
    {
        throw_search_context_in_use();
    }
}

void set_stop_check(bool (*check)() noexcept) { stop_check.store(check); }

zub::StopCheck search_stop_check()
{
    return [] {
        // Loaded once, so the pointer tested for null is the one called even if `set_stop_check`
        // runs in between.
        const auto says_stop = stop_check.load();
        if (says_stop != nullptr && says_stop())
        {
            throw SearchInterrupted {};
        }
    };
}

}
