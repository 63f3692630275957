// The room left on a thread's stack where Python cannot set it up: the
// bound of each thread of its own, frames on a stack that is no thread's,
// the main thread's room under a stack limit lowered and raised again, the
// pages it maps, and the thread that a fork leaves alone in its child.

#include "foundation/stack_room.hpp"
#include "foundation/thread_with_stack.hpp"

#include <gtest/gtest.h>
#include <pthread.h>
#include <sys/mman.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <ucontext.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <limits>
#include <memory>
#include <string>

namespace stack_room_test
{
namespace
{
constexpr std::size_t kib = 1024;

/// The levels of a recursion that holds a buffer per level, down to where
/// `room` is short or `most` levels deep; `lowest` gets the frame of the
/// deepest level that found room.
[[gnu::noinline]] int descend(const zub::StackRoom& room, int depth, int most = std::numeric_limits<int>::max(), std::uintptr_t* lowest = nullptr)
{
    volatile char level[512];
    level[0] = static_cast<char>(depth);
    if (depth == most || room.is_short())
    {
        return depth;
    }
    if (lowest != nullptr)
    {
        *lowest = zub::current_stack_address();
    }
    // Used after the call, so that the call is no tail call.
    return descend(room, depth + 1, most, lowest) + (level[0] & 0);
}

/// Runs `run(result)` in a child made by fork and returns the result it
/// filled; fails the test when the child ends otherwise than by returning.
template<typename Result, typename Run>
Result in_a_child(Run run)
{
    int channel[2];
    EXPECT_EQ(pipe(channel), 0);
    const pid_t child = fork();
    if (child == 0)
    {
        Result result {};
        run(result);
        const bool written = write(channel[1], &result, sizeof result) == static_cast<ssize_t>(sizeof result);
        _exit(written ? 0 : 1);
    }
    close(channel[1]);
    Result result {};
    const bool read_all = read(channel[0], &result, sizeof result) == static_cast<ssize_t>(sizeof result);
    close(channel[0]);
    int status = 0;
    waitpid(child, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the child ended with status " << status;
    EXPECT_TRUE(read_all);
    return result;
}

/// The start of the mapping of /proc/self/maps that holds `address`, or 0.
std::uintptr_t mapping_start(std::uintptr_t address)
{
    std::FILE* const maps = std::fopen("/proc/self/maps", "r");
    unsigned long start = 0;
    unsigned long end = 0;
    std::uintptr_t found = 0;
    while (found == 0 && std::fscanf(maps, "%lx-%lx%*[^\n]", &start, &end) == 2)
    {
        found = address >= start && address < end ? start : 0;
    }
    std::fclose(maps);
    return found;
}

/// Sets the soft stack limit of the process to `bytes`.
void set_stack_limit(rlim_t bytes)
{
    rlimit limit {};
    getrlimit(RLIMIT_STACK, &limit);
    limit.rlim_cur = bytes;
    setrlimit(RLIMIT_STACK, &limit);
}

struct Descent
{
    std::size_t margin;
    int depth = -1;
    bool short_at_the_top = true;
    std::uintptr_t room_left = 0;
};

/// Runs `descend` on a new thread of `stack` bytes of stack.
Descent descend_on_a_thread(std::size_t stack, std::size_t margin)
{
    Descent descent { margin };
    const auto run = [](void* argument) -> void*
    {
        auto& result = *static_cast<Descent*>(argument);
        const zub::StackRoom room(result.margin);
        result.short_at_the_top = room.is_short();
        result.room_left = zub::current_stack_address() - zub::detail::this_thread_stack().floor;
        result.depth = descend(room, 0);
        return nullptr;
    };
    pthread_t thread;
    EXPECT_EQ(zub::start_thread_with_stack(stack, run, &descent, thread), 0);
    pthread_join(thread, nullptr);
    return descent;
}

TEST(StackRoom, IsShortOnlyWithinTheMarginAboveTheThreadsLowBound)
{
    const Descent small = descend_on_a_thread(256 * kib, 64 * kib);
    const Descent large = descend_on_a_thread(1024 * kib, 64 * kib);
    EXPECT_FALSE(small.short_at_the_top);
    EXPECT_FALSE(large.short_at_the_top);
    // Each thread reads its own bound: the room at the top is what its stack holds.
    EXPECT_LE(small.room_left, 256 * kib);
    EXPECT_GT(small.room_left, 192 * kib);
    EXPECT_GT(large.room_left, 900 * kib);
    // Every level takes more than its buffer of 512 bytes: the recursion went down to the margin and no further.
    EXPECT_GT(small.depth, 0);
    EXPECT_LT(small.depth, static_cast<int>((small.room_left - small.margin) / 512) + 1);
    EXPECT_GT(large.depth, small.depth + static_cast<int>(512 * kib / 2048));
}

TEST(StackRoom, AShortRoomThrowsStackExhausted)
{
    const zub::StackRoom whole_stack(std::numeric_limits<std::size_t>::max());
    EXPECT_TRUE(whole_stack.is_short());
    try
    {
        zub::require_stack_room(whole_stack);
        FAIL() << "no StackExhausted";
    }
    catch (const zub::StackExhausted& error)
    {
        EXPECT_EQ(std::string(error.what()), "Nested too deeply for the stack of this thread.");
    }
    EXPECT_NO_THROW(zub::require_stack_room());
}

TEST(StackRoom, AFrameOnAStackOfItsOwnIsNeverShort)
{
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    GTEST_SKIP() << "the address and thread checks follow no switch of stacks without annotations";
#else
    // A context on a stack of the heap, which lies outside the thread's:
    // room there is no concern of the thread's bound.
    constexpr std::size_t size = 256 * 1024;
    const auto stack = std::make_unique<char[]>(size);
    static ucontext_t caller;
    static ucontext_t callee;
    static bool short_there;
    ASSERT_EQ(getcontext(&callee), 0);
    callee.uc_stack.ss_sp = stack.get();
    callee.uc_stack.ss_size = size;
    callee.uc_link = &caller;
    short_there = true;
    makecontext(&callee, [] { short_there = zub::StackRoom(std::numeric_limits<std::size_t>::max() / 2).is_short(); }, 0);
    ASSERT_EQ(swapcontext(&caller, &callee), 0);
    EXPECT_FALSE(short_there);
#endif
}

// On the main thread the room follows the stack limit in force where the
// stack grows: lowered after the thread's first check, it refuses within the
// margin above the new bound (no deeper than one level late) and maps no
// more of the margin than the recursion's own frames take; raised again, the
// same recursion goes deeper.
TEST(StackRoom, OnTheMainThreadFollowsALoweredAndARaisedStackLimit)
{
    struct Outcome
    {
        bool grows;
        std::uintptr_t bound;
        std::uintptr_t mapped_before;
        std::uintptr_t lowest_with_room;
        std::uintptr_t mapped_low;
        int lowered_depth;
        int raised_depth;
    };
    const auto outcome = in_a_child<Outcome>(
        [](Outcome& result)
        {
            const zub::StackRoom room;
            const auto& stack = zub::detail::thread_stack;
            result.grows = stack.grows;
            rlimit limit {};
            getrlimit(RLIMIT_STACK, &limit);
            // 256 KiB below the frame, below what the thread's stack maps now.
            const std::uintptr_t span = stack.top - (zub::current_stack_address() & ~(4 * kib - 1)) + 256 * kib;
            result.bound = stack.top - span;
            result.mapped_before = stack.mapped_low;
            set_stack_limit(span);
            result.lowered_depth = descend(room, 0, std::numeric_limits<int>::max(), &result.lowest_with_room);
            result.mapped_low = stack.mapped_low;
            set_stack_limit(limit.rlim_cur);
            result.raised_depth = descend(room, 0, 4 * result.lowered_depth);
        });
    ASSERT_TRUE(outcome.grows);
    ASSERT_GT(outcome.mapped_before, outcome.bound + zub::stack_margin);
    EXPECT_GE(outcome.lowest_with_room, outcome.bound + zub::stack_margin);
    // A level takes a little more than its buffer of 512 bytes.
    EXPECT_LT(outcome.lowest_with_room, outcome.bound + zub::stack_margin + 2 * kib);
    // Within the margin, only what the refused level and its check took is mapped: less than half of it.
    EXPECT_GE(outcome.mapped_low, outcome.bound + zub::stack_margin / 2);
    EXPECT_GT(outcome.lowered_depth, static_cast<int>(128 * kib / 1024));
    EXPECT_EQ(outcome.raised_depth, 4 * outcome.lowered_depth);
}

// A check below the part of the main thread's stack known to be mapped maps
// the pages below its frame, down to the mapping span under the margin:
// the kernel's stack mapping then holds them, and they stay usable, without
// a look at the limit, once the limit is lowered below them.
TEST(StackRoom, OnTheMainThreadMapsThePagesBelowACheckThatReachesBelowTheMappedPart)
{
    struct Outcome
    {
        std::uintptr_t mapped_before;
        std::uintptr_t mapped_after;
        std::uintptr_t lowest_with_room;
        std::uintptr_t mapping_start;
        int depth_under_a_lower_limit;
    };
    constexpr int levels = 400;
    const auto outcome = in_a_child<Outcome>(
        [](Outcome& result)
        {
            const zub::StackRoom room;
            const auto& stack = zub::detail::thread_stack;
            result.mapped_before = stack.mapped_low;
            descend(room, 0, levels, &result.lowest_with_room);
            result.mapped_after = stack.mapped_low;
            result.mapping_start = mapping_start(stack.mapped_low);
            // Half of what the stack spans already: only mapped pages can serve the recursion now.
            set_stack_limit((stack.top - stack.mapped_low) / 2);
            result.depth_under_a_lower_limit = descend(room, 0, levels);
        });
    EXPECT_LT(outcome.mapped_after, outcome.mapped_before);
    EXPECT_LE(outcome.mapped_after, outcome.lowest_with_room - zub::stack_margin);
    EXPECT_GE(outcome.mapped_after, outcome.lowest_with_room - zub::stack_margin - zub::stack_mapping_span - 4 * kib);
    EXPECT_NE(outcome.mapping_start, 0U);
    EXPECT_LE(outcome.mapping_start, outcome.mapped_after);
    EXPECT_EQ(outcome.depth_under_a_lower_limit, levels);
}

// A frame on a stack of its own that lies in the span the main thread's
// stack could grow into, below the part mapped so far, is never short and
// gets no page touched below it: the room finds that the mapping holding it
// is no longer the thread's stack.
TEST(StackRoom, OnTheMainThreadAFrameOnAStackOfItsOwnBelowTheMappedPartIsNeverShort)
{
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    GTEST_SKIP() << "the address and thread checks follow no switch of stacks without annotations";
#else
    struct Outcome
    {
        bool placed;
        bool short_there;
        bool mapped_part_kept;
    };
    const auto outcome = in_a_child<Outcome>(
        [](Outcome& result)
        {
            static ucontext_t caller;
            static ucontext_t callee;
            static bool short_there;
            const zub::StackRoom room;
            const std::uintptr_t mapped_low = zub::detail::thread_stack.mapped_low;
            // 2 MiB below the mapped part: within the default stack limit, clear of the kernel's guard gap.
            constexpr std::size_t size = 256 * kib;
            void* const wanted = reinterpret_cast<void*>((mapped_low - 2048 * kib - size) & ~(4 * kib - 1));
            void* const stack = mmap(wanted, size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_FIXED_NOREPLACE, -1, 0);
            result.placed = stack == wanted;
            if (!result.placed)
            {
                return;
            }
            getcontext(&callee);
            callee.uc_stack.ss_sp = stack;
            callee.uc_stack.ss_size = size;
            callee.uc_link = &caller;
            makecontext(&callee, [] { short_there = zub::StackRoom().is_short(); }, 0);
            swapcontext(&caller, &callee);
            result.short_there = short_there;
            result.mapped_part_kept = zub::detail::thread_stack.mapped_low == mapped_low && !room.is_short();
        });
    ASSERT_TRUE(outcome.placed);
    EXPECT_FALSE(outcome.short_there);
    EXPECT_TRUE(outcome.mapped_part_kept);
#endif
}

// A thread of the thread library that forks runs alone in the child on its
// own stack, while it is the child's main thread: its first check there
// reads the fixed bounds of that stack, not the growing one.
TEST(StackRoom, TheThreadThatAForkLeavesAloneKeepsItsOwnFixedBounds)
{
#if defined(__SANITIZE_THREAD__)
    GTEST_SKIP() << "the thread checks refuse a fork of a process with several threads";
#else
    struct Outcome
    {
        bool grows;
        std::uintptr_t room_left;
        int depth;
    };
    Outcome outcome {};
    const auto run = [](void* argument) -> void*
    {
        *static_cast<Outcome*>(argument) = in_a_child<Outcome>(
            [](Outcome& result)
            {
                const zub::StackRoom room;
                result.grows = zub::detail::thread_stack.grows;
                result.room_left = zub::current_stack_address() - zub::detail::thread_stack.floor;
                result.depth = descend(room, 0);
            });
        return nullptr;
    };
    pthread_t thread;
    ASSERT_EQ(zub::start_thread_with_stack(256 * kib, run, &outcome, thread), 0);
    pthread_join(thread, nullptr);
    EXPECT_FALSE(outcome.grows);
    EXPECT_LE(outcome.room_left, 256 * kib);
    EXPECT_GT(outcome.depth, 0);
    EXPECT_LT(outcome.depth, static_cast<int>(256 * kib / 512));
#endif
}
}
}
