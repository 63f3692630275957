#include "kr/search_guard.hpp"

#include "kr/errors.hpp"

#include <atomic>
#include <mutex>
#include <unordered_set>

namespace talvo::kr
{

namespace
{
std::mutex marks_mutex;
std::unordered_set<const void*> marked_search_contexts;

std::atomic<bool (*)() noexcept> stop_check { nullptr };

constexpr std::chrono::milliseconds check_interval { 100 };
}

SearchContextMark::SearchContextMark(const void* search_context) : m_search_context(search_context)
{
    const std::lock_guard lock(marks_mutex);
    if (!marked_search_contexts.insert(search_context).second)
    {
        throw_search_context_in_use();
    }
}

SearchContextMark::~SearchContextMark()
{
    const std::lock_guard lock(marks_mutex);
    marked_search_contexts.erase(m_search_context);
}

void set_stop_check(bool (*check)() noexcept) { stop_check.store(check); }

StopPoll::StopPoll() : m_last_check(std::chrono::steady_clock::now()) {}

void StopPoll::poll_clock()
{
    const auto now = std::chrono::steady_clock::now();
    if (now - m_last_check < check_interval)
    {
        return;
    }
    m_last_check = now;
    const auto check = stop_check.load();
    if (check != nullptr && check())
    {
        throw SearchInterrupted {};
    }
}

}
