#pragma once

// What a thread knows of its own native stack, for the checks of the room
// left on it (stack_room.hpp). A thread of the thread library runs on a stack
// of fixed bounds. The process's main thread runs on the stack that the
// kernel grows on demand: a page below it is mapped when touched, as long as
// the stack then spans no more than the stack limit (RLIMIT_STACK) in force
// at that moment and keeps clear of the mapping below it; a page once mapped
// stays usable whatever the limit becomes later. So what the main thread
// knows is the part of its stack that is mapped: a frame far enough above it
// needs no look at the limit, and a frame below reads the limit in force and,
// where that lets the stack grow, maps the pages below it at once
// (`map_stack_down_to`), so that later frames at that depth need no look
// again. Header-only, so that every library of the package shares it; each
// keeps a record of its own per thread.

#include <pthread.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace zub
{

/// Whether the calling thread is the process's main thread (in the child of
/// a fork, the one thread, which forked).
inline bool is_process_main_thread() noexcept { return gettid() == getpid(); }

/// The address of the calling function's frame.
[[gnu::always_inline]] inline std::uintptr_t current_stack_address() noexcept { return reinterpret_cast<std::uintptr_t>(__builtin_frame_address(0)); }

namespace detail
{

/// What the calling thread knows of its stack: read at the thread's first
/// check (`this_thread_stack`). A child made by fork keeps the record of the
/// thread that forked, whose stack it runs on at the same addresses.
struct ThreadStack
{
    /// The lowest address that a frame on the thread's stack can have; 0
    /// before the thread's first check. A frame below it runs on a stack of
    /// its own.
    std::uintptr_t floor = 0;
    /// The lowest address from which the stack is known to be mapped up to
    /// its top: `floor` for a stack of fixed bounds.
    std::uintptr_t mapped_low = 0;
    /// The end of the stack: one past its highest address.
    std::uintptr_t top = 0;
    /// Whether the kernel grows the stack under the stack limit.
    bool grows = false;
};

/// The calling thread's record.
inline thread_local ThreadStack thread_stack;

inline std::uintptr_t page_size() noexcept { return static_cast<std::uintptr_t>(sysconf(_SC_PAGESIZE)); }

/// How far the kernel keeps a growing stack from the mapping below it: its
/// stack guard gap of 256 pages, unless the system was booted with another.
inline std::uintptr_t stack_guard_gap() noexcept { return 256 * page_size(); }

/// Fills `stack` with the main thread's stack when the mapping that holds
/// `address` is it (the one /proc/self/maps names "[stack]"): its bounds,
/// the end of the mapping below as its floor, and its mapped part. False,
/// with `stack` untouched, when it is not or the maps cannot be read.
inline bool read_growing_stack(std::uintptr_t address, ThreadStack& stack) noexcept
{
    std::FILE* const maps = std::fopen("/proc/self/maps", "re");
    if (maps == nullptr)
    {
        return false;
    }
    char* line = nullptr;
    std::size_t capacity = 0;
    std::uintptr_t end_below = 0;
    bool found = false;
    while (getline(&line, &capacity, maps) != -1)
    {
        unsigned long start = 0;
        unsigned long end = 0;
        int name = 0;
        // start-end perms offset device inode, then the name, if any.
        if (std::sscanf(line, "%lx-%lx %*s %*s %*s %*s %n", &start, &end, &name) != 2 || name == 0)
        {
            break;
        }
        if (address >= start && address < end)
        {
            found = std::strncmp(line + name, "[stack]", 7) == 0;
            if (found)
            {
                stack.floor = end_below == 0 ? 1 : end_below;
                stack.mapped_low = start;
                stack.top = end;
                stack.grows = true;
            }
            break;
        }
        end_below = end;
    }
    std::free(line);
    std::fclose(maps);
    return found;
}

/// Reads again how far down the growing `stack` is mapped, when the mapping
/// that holds `frame` is that stack; false, with `stack` untouched, when it
/// is not (the frame runs on a stack of its own).
inline bool read_mapped_part(std::uintptr_t frame, ThreadStack& stack) noexcept
{
    ThreadStack now;
    if (!read_growing_stack(frame, now))
    {
        return false;
    }
    stack.mapped_low = now.mapped_low;
    return true;
}

/// Fills `stack` with the fixed bounds of the calling thread's stack as the
/// thread library reports them, or with a floor of 1, so that nothing is
/// refused, when it reports none.
inline void read_fixed_stack(ThreadStack& stack) noexcept
{
    pthread_attr_t attributes;
    void* low = nullptr;
    std::size_t size = 0;
    if (pthread_getattr_np(pthread_self(), &attributes) == 0)
    {
        if (pthread_attr_getstack(&attributes, &low, &size) != 0)
        {
            low = nullptr;
        }
        pthread_attr_destroy(&attributes);
    }
    stack.floor = low == nullptr ? 1 : reinterpret_cast<std::uintptr_t>(low);
    stack.mapped_low = stack.floor;
    stack.top = low == nullptr ? UINTPTR_MAX : stack.floor + size;
    stack.grows = false;
}

/// Reads the calling thread's record from the frame at `frame` and returns
/// it. Only the process's main thread can run on the growing stack (a thread
/// that a fork left alone in its child runs on its own stack still); a first
/// check that the main thread makes on a stack of its own reads the bounds
/// that the thread library reports for it, which then stay fixed.
[[gnu::cold, gnu::noinline]] inline ThreadStack read_thread_stack(std::uintptr_t frame) noexcept
{
    ThreadStack& stack = thread_stack;
    if (!(is_process_main_thread() && read_growing_stack(frame, stack)))
    {
        read_fixed_stack(stack);
    }
    return stack;
}

/// A copy of the calling thread's record, read at its first call. A copy,
/// so that its fields are all loaded where the record's address is looked
/// up, which a library pays a call for.
[[gnu::always_inline]] inline ThreadStack this_thread_stack() noexcept
{
    const ThreadStack stack = thread_stack;
    if (stack.floor == 0) [[unlikely]]
    {
        return read_thread_stack(current_stack_address());
    }
    return stack;
}

/// The lowest address that the growing `stack` can reach under the stack
/// limit in force now; without a limit (or one that cannot be read), the
/// mapping below is the only bound.
inline std::uintptr_t growth_bound(const ThreadStack& stack) noexcept
{
    const std::uintptr_t clear_of_below = stack.floor + stack_guard_gap();
    rlimit limit {};
    if (clear_of_below >= stack.top || getrlimit(RLIMIT_STACK, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY)
    {
        return clear_of_below;
    }
    // The kernel counts whole pages from the top.
    const std::uintptr_t span = limit.rlim_cur & ~(page_size() - 1);
    return span >= stack.top - clear_of_below ? clear_of_below : stack.top - span;
}

/// Maps the pages of the calling thread's growing stack from the last one
/// below `mapped_low` (or below this call's own frame, if lower) down to
/// `low`, a page boundary below the frame: the stack pointer goes below
/// `low` first, then each page is touched from the top down, as a recursion
/// down to `low` would touch them. The caller has checked that the stack
/// limit lets the stack reach `low` with room to spare below it.
[[gnu::noinline]] inline void map_stack_down_to(std::uintptr_t low, std::uintptr_t mapped_low) noexcept
{
    const std::uintptr_t frame = current_stack_address();
    if (frame <= low)
    {
        // The stack is mapped down to this frame already.
        return;
    }
    // Every page touched lies within this block, above the stack pointer.
    const std::size_t size = frame - low;
    auto* const block = static_cast<volatile char*>(__builtin_alloca(size));
    const auto start = reinterpret_cast<std::uintptr_t>(block);
    const std::uintptr_t page = page_size();
    const std::uintptr_t end = mapped_low < start + size ? mapped_low : start + size;
    // At least one page up, since `low` is above 0.
    const std::uintptr_t lowest = ((low > start ? low : start) + page - 1) & ~(page - 1);
    for (std::uintptr_t address = (end - 1) & ~(page - 1); address >= lowest; address -= page)
    {
        block[address - start] = 0;
    }
}

}
}
