/*
 * Numbers repositories from three separate atomic counters that last as long as the process.
 */
#include "identities.hpp"

#include <atomic>

namespace talvo::kr::identities
{

std::uint64_t next_constructor_repository()
{
    static std::atomic<std::uint64_t> counter { 0 };
    // Relaxed order is enough: fetch_add alone gives concurrent callers different numbers, and no
    // other data is published through the counter.
    return counter.fetch_add(1, std::memory_order_relaxed);
}

std::uint64_t next_library_repository()
{
    static std::atomic<std::uint64_t> counter { std::uint64_t { 1 } << 63 };
    return counter.fetch_add(1, std::memory_order_relaxed);
}

std::uint32_t next_execution_repository()
{
    static std::atomic<std::uint32_t> counter { 0 };
    return counter.fetch_add(1, std::memory_order_relaxed);
}

}
