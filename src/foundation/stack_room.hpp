#pragma once

// The room left on the calling thread's native stack, for the recursions
// whose depth an input drives (readers along a text's nesting, walks along a
// record's children): each level asks whether the room below its frame still
// holds a margin, and refuses to go deeper when it does not, so that a deep
// input on a thread of a small stack raises an error instead of ending the
// process. Header-only, so that every library of the package shares it.

#include "foundation/thread_stack.hpp"
#include "foundation/visibility.hpp"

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

/// How far below the margin a check on the growing stack maps it at once
/// (`detail::map_stack_down_to`) where its frame lies within the margin above
/// the part mapped so far, so that the checks of the levels below find their
/// margin mapped, and read no limit, for that far.
inline constexpr std::size_t stack_mapping_span = 64 * 1024;

/// The check of a recursion that runs on one thread: made once per call at
/// its top (where it reads what the thread knows of its stack, a
/// thread-local record), then asked at each level, on the same thread. A
/// frame that lies outside the thread's stack (code run on a stack of its
/// own) is never short of room. On the main thread the room follows the
/// stack limit in force at each level that the mapped part of the stack does
/// not hold with the margin; a room keeps what it learns of the mapped part.
class StackRoom
{
public:
    [[gnu::always_inline]] explicit StackRoom(std::size_t margin = stack_margin) noexcept : m_margin(margin)
    {
        const detail::ThreadStack stack = detail::this_thread_stack();
        m_floor = stack.floor;
        m_reach = reach(stack.mapped_low - stack.floor, margin);
    }

    /// Whether less than the margin is left below the calling frame. Reads
    /// nothing but the room's own fields while the frame lies above the
    /// mapped part of the stack plus the margin.
    [[gnu::always_inline]] bool is_short() const noexcept
    {
        const std::uintptr_t frame = current_stack_address();
        if (frame - m_floor < m_reach) [[unlikely]]
        {
            return is_short_below_mapped(frame);
        }
        return false;
    }

private:
    /// The span above the floor in which a frame lies less than `margin`
    /// above the mapped part of the stack that begins `mapped` above it: at
    /// most the whole address space.
    static std::uintptr_t reach(std::uintptr_t mapped, std::size_t margin) noexcept { return margin > UINTPTR_MAX - mapped ? UINTPTR_MAX : mapped + margin; }

    /// `is_short` for a frame at `frame`, within the margin above the mapped
    /// part of the thread's stack as the room knows it: short on a stack of
    /// fixed bounds. On the growing stack, a frame below the mapped part that
    /// the thread's record knows of has the record read the mapped part again
    /// and is never short where it lies on a stack of its own; else short
    /// where the stack limit in force leaves less than the margin below the
    /// frame, and else, with the pages down to `stack_mapping_span` below the
    /// margin mapped (as far as the limit leaves the margin below them), not.
    [[gnu::cold, gnu::noinline]] bool is_short_below_mapped(std::uintptr_t frame) const noexcept
    {
        // The room was made on this thread: its record is read.
        detail::ThreadStack& stack = detail::thread_stack;
        if (!stack.grows)
        {
            return true;
        }
        // A frame below the mapped part that the record knows of: the stack
        // grew there without a check, or the frame runs on a stack of its own
        // (which is never short, and never gets pages touched below it).
        if (frame < stack.mapped_low && !detail::read_mapped_part(frame, stack))
        {
            return false;
        }
        // Another room, or the stack itself, may have mapped further down.
        if (const std::uintptr_t mapped_reach = reach(stack.mapped_low - m_floor, m_margin); frame - m_floor >= mapped_reach)
        {
            m_reach = mapped_reach;
            return false;
        }
        const std::uintptr_t bound = detail::growth_bound(stack);
        if (frame < bound || frame - bound < m_margin)
        {
            return true;
        }
        // The span below the margin, but never within the margin above the bound.
        const std::uintptr_t wanted = frame - m_margin - bound > stack_mapping_span ? frame - m_margin - stack_mapping_span : bound;
        const std::uintptr_t page = detail::page_size();
        const std::uintptr_t low = ((wanted > bound + m_margin ? wanted : bound + m_margin) + page - 1) & ~(page - 1);
        if (low < stack.mapped_low)
        {
            detail::map_stack_down_to(low, stack.mapped_low);
            stack.mapped_low = low;
        }
        m_reach = reach(stack.mapped_low - m_floor, m_margin);
        return false;
    }

    std::uintptr_t m_floor;
    /// The span above `m_floor` in which a frame has less than the margin
    /// above the mapped part of the stack.
    mutable std::uintptr_t m_reach;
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
