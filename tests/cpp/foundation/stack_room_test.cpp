// The room left on a thread's stack where Python cannot set it up: the
// bound of each thread of its own, and frames on a stack that is no thread's.

#include "foundation/stack_room.hpp"

#include <gtest/gtest.h>
#include <pthread.h>
#include <ucontext.h>

#include <cstddef>
#include <cstdint>
#include <limits>
#include <memory>
#include <string>

namespace stack_room_test
{
namespace
{
/// The levels of a recursion that holds a buffer per level, down to where
/// `room` is short.
[[gnu::noinline]] int descend(const zub::StackRoom& room, int depth)
{
    volatile char level[512];
    level[0] = static_cast<char>(depth);
    if (room.is_short())
    {
        return depth;
    }
    // Used after the call, so that the call is no tail call.
    return descend(room, depth + 1) + (level[0] & 0);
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
    pthread_attr_t attributes;
    pthread_attr_init(&attributes);
    pthread_attr_setstacksize(&attributes, stack);
    pthread_t thread;
    const auto run = [](void* argument) -> void*
    {
        auto& result = *static_cast<Descent*>(argument);
        const zub::StackRoom room(result.margin);
        result.short_at_the_top = room.is_short();
        result.room_left = zub::current_stack_address() - zub::detail::this_thread_stack().floor;
        result.depth = descend(room, 0);
        return nullptr;
    };
    EXPECT_EQ(pthread_create(&thread, &attributes, run, &descent), 0);
    pthread_join(thread, nullptr);
    pthread_attr_destroy(&attributes);
    return descent;
}

TEST(StackRoom, IsShortOnlyWithinTheMarginAboveTheThreadsLowBound)
{
    constexpr std::size_t kib = 1024;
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
}
}
