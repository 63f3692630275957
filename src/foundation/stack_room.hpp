#pragma once

// The room left on the calling thread's native stack, for the recursions
// whose depth an input drives (readers along a text's nesting, walks along a
// record's children): each level asks whether the room below its frame still
// holds a margin, and refuses to go deeper when it does not, so that a deep
// input on a thread of a small stack raises an error instead of ending the
// process. Header-only, so that every library of the package shares it.

#include "foundation/visibility.hpp"

#include <pthread.h>

#include <cstddef>
#include <cstdint>
#include <stdexcept>

namespace zub
{

/// The room that a check keeps below the frame that makes it: the frames of
/// one level of the deepest recursion that checks and what runs below its
/// last check (the leaf work of a level, building an error, throwing it and
/// the unwinder's own frames), which take at most 4 KiB in the package's
/// recursions, four times over. Builds with address or thread checks make
/// frames several times larger.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
inline constexpr std::size_t stack_margin = 64 * 1024;
#else
inline constexpr std::size_t stack_margin = 16 * 1024;
#endif

namespace detail
{
/// The lowest address of the calling thread's stack as the thread library
/// reports it (for the main thread: the stack limit's bound below the top of
/// its stack), or 1 when it reports none, so that nothing is then refused.
inline std::uintptr_t read_stack_low_bound() noexcept
{
    pthread_attr_t attributes;
    if (pthread_getattr_np(pthread_self(), &attributes) != 0)
    {
        return 1;
    }
    void* low = nullptr;
    std::size_t size = 0;
    const bool known = pthread_attr_getstack(&attributes, &low, &size) == 0 && low != nullptr;
    pthread_attr_destroy(&attributes);
    return known ? reinterpret_cast<std::uintptr_t>(low) : 1;
}

/// The calling thread's low bound once read; 0 before.
inline thread_local std::uintptr_t stack_low_bound = 0;
}

/// The lowest address of the calling thread's stack, read at the thread's
/// first call and kept.
inline std::uintptr_t stack_low_bound() noexcept
{
    std::uintptr_t& bound = detail::stack_low_bound;
    if (bound == 0) [[unlikely]]
    {
        bound = detail::read_stack_low_bound();
    }
    return bound;
}

/// The address of the calling function's frame.
[[gnu::always_inline]] inline std::uintptr_t current_stack_address() noexcept { return reinterpret_cast<std::uintptr_t>(__builtin_frame_address(0)); }

/// The check of a recursion that runs on one thread: made once per call at
/// its top (it reads the thread's bound there), asked at each level. A frame
/// that lies outside the thread's stack (code run on a stack of its own) is
/// never short of room.
class StackRoom
{
public:
    explicit StackRoom(std::size_t margin = stack_margin) noexcept : m_low(stack_low_bound()), m_margin(margin) {}

    /// Whether less than the margin is left below the calling frame.
    [[gnu::always_inline]] bool is_short() const noexcept { return current_stack_address() - m_low < m_margin; }

private:
    std::uintptr_t m_low;
    std::size_t m_margin;
};

/// What a recursion throws where the stack of its thread is too short for the
/// next level: its caller sees it as Python's `RecursionError`.
class ZUB_EXPORT StackExhausted : public std::runtime_error
{
public:
    StackExhausted() : std::runtime_error("Nested too deeply for the stack of this thread.") {}
};

/// Throws `StackExhausted`.
[[noreturn, gnu::cold, gnu::noinline]] inline void throw_stack_exhausted() { throw StackExhausted(); }

/// Throws `StackExhausted` when less than the margin is left below the calling
/// frame: the check of a walk along a record's children, at each level.
[[gnu::always_inline]] inline void require_stack_room(const StackRoom& room)
{
    if (room.is_short()) [[unlikely]]
    {
        throw_stack_exhausted();
    }
}

/// The same with the thread's bound read at the call: for a walk whose levels
/// share no `StackRoom`.
[[gnu::always_inline]] inline void require_stack_room() { require_stack_room(StackRoom()); }

}
