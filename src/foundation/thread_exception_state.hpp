#pragma once

// The C++ runtime's exception state of a thread. A library loaded after the
// thread started (libstdc++, loaded with the extension) keeps it in a
// thread-local block that the loader allocates at the thread's first use;
// when that first use is the throw of a std::bad_alloc because memory is
// exhausted, the loader finds no memory for the block and ends the process.
// A thread that may run out of memory in native code has the block made
// first, so that the std::bad_alloc reaches Python as MemoryError.

#include <exception>

namespace zub
{

/// Makes the calling thread's exception state exist: reading the count of
/// uncaught exceptions allocates it. Cheap once it exists (one thread-local
/// read).
inline void make_thread_exception_state() noexcept
{
    const volatile int uncaught = std::uncaught_exceptions();
    static_cast<void>(uncaught);
}

/// Makes the calling thread's exception state when constructed: the call
/// guard (`nb::call_guard<zub::ThreadExceptionState>()`) of every entry whose
/// work may allocate beyond the size of its arguments, so that running out
/// of memory there raises MemoryError on any thread.
struct ThreadExceptionState
{
    ThreadExceptionState() noexcept { make_thread_exception_state(); }
};

}
