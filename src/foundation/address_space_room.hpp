#pragma once

// The room left under the process's address-space limit (RLIMIT_AS,
// `ulimit -v`), for work that cannot be cut half way: asked first, so that
// such work is refused whole where the limit would stop it part way.

#include <malloc.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstddef>
#include <cstdlib>

namespace zub
{

/// Whether `bytes` of address space can be mapped now, in one span: maps that
/// much without access or memory behind it and gives it back at once, so
/// nothing stays taken. Another thread may take the room right after.
inline bool has_address_space_room(std::size_t bytes) noexcept
{
    void* const span = mmap(nullptr, bytes, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    if (span == MAP_FAILED)
    {
        return false;
    }
    munmap(span, bytes);
    return true;
}

/// Whether the C library's allocator serves the calling thread's small blocks
/// from a heap, as it does unless the address space ran short when the thread
/// first allocated: a new thread's heap takes 64 MiB of address space (twice
/// that while it is made), and where that much is not left the allocator maps
/// each block of the thread apart, on a page of its own at least, so that
/// work which allocates many small blocks takes many times the room it takes
/// on a heap.
inline bool allocator_serves_thread_from_a_heap() noexcept
{
    void* const block = std::malloc(1);
    if (block == nullptr)
    {
        return false;
    }
    const bool from_a_heap = malloc_usable_size(block) < static_cast<std::size_t>(sysconf(_SC_PAGESIZE)) / 2;
    std::free(block);
    return from_a_heap;
}

}
