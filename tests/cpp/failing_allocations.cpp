// The test binary's allocation functions, which count the allocations of the
// thread that set a failure (see failing_allocations.hpp). Memory comes from
// malloc and aligned_alloc and goes back to free().

#include "failing_allocations.hpp"

#include <cstddef>
#include <cstdlib>
#include <new>

namespace failing_allocations
{
namespace
{
/// Allocations that still succeed before one fails; negative: none fails.
thread_local std::int64_t allocations_before_failure = -1;

/// Whether the next allocation may take place, counting it.
bool admit() noexcept
{
    if (allocations_before_failure == 0)
    {
        allocations_before_failure = -1;
        return false;
    }
    if (allocations_before_failure > 0)
    {
        --allocations_before_failure;
    }
    return true;
}

void* allocate(std::size_t size, std::size_t alignment) noexcept
{
    if (!admit())
    {
        return nullptr;
    }
    if (alignment <= alignof(std::max_align_t))
    {
        return std::malloc(size == 0 ? 1 : size);
    }
    // aligned_alloc wants a multiple of the alignment.
    return std::aligned_alloc(alignment, (size + alignment - 1) / alignment * alignment);
}

void* allocate_or_throw(std::size_t size, std::size_t alignment)
{
    if (void* memory = allocate(size, alignment))
    {
        return memory;
    }
    throw std::bad_alloc();
}
}

void fail_after(std::int64_t count) { allocations_before_failure = count; }

bool failure_pending() { return allocations_before_failure >= 0; }
}

void* operator new(std::size_t size) { return failing_allocations::allocate_or_throw(size, alignof(std::max_align_t)); }
void* operator new(std::size_t size, std::align_val_t alignment) { return failing_allocations::allocate_or_throw(size, static_cast<std::size_t>(alignment)); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept { return failing_allocations::allocate(size, alignof(std::max_align_t)); }
void* operator new(std::size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept
{
    return failing_allocations::allocate(size, static_cast<std::size_t>(alignment));
}
void operator delete(void* memory) noexcept { std::free(memory); }
void operator delete(void* memory, std::size_t) noexcept { std::free(memory); }
void operator delete(void* memory, std::align_val_t) noexcept { std::free(memory); }
void operator delete(void* memory, std::size_t, std::align_val_t) noexcept { std::free(memory); }
