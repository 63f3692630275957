#pragma once

// A call under the interpreter lock made on a thread of its own, which the
// calling thread waits for without the lock. Python runs its signal handlers
// on the main thread only, so a handler that raises cannot break into code
// run this way, and a thread of a chosen stack gives code that needs more
// stack than the calling thread has left (threading.stack_size() allows
// threads of 32 KiB) the room it needs.

#include <cstddef>
#include <type_traits>

namespace zub::python
{

/// Runs `body(context)` with the interpreter lock, which the calling thread
/// holds, on a thread of its own with a stack of `stack_bytes`, which takes
/// the lock with a Python thread state of its own (of the interpreter whose
/// lock the calling thread holds, which must be the main one) while the
/// calling thread waits without it. What `body` throws is thrown on the
/// calling thread with the lock held again; so is a Python error that `body`
/// leaves set without throwing (as `nanobind::python_error`), which the end of
/// that thread's state would drop. A signal handler that becomes due
/// meanwhile runs once the calling thread is back in Python code.
///
/// While the lock is free, other Python threads run, as they do whenever
/// `body` runs Python code; one that imports the module which the calling
/// thread is importing waits on that module's import lock until the import
/// ends. So `body` must not wait for what the calling thread holds: it imports
/// no module that the calling thread is importing. When the interpreter
/// finalizes meanwhile, CPython ends the thread of `body` as it asks for the
/// lock and the calling thread waits for the process to end
/// (`ReleasedInterpreterLock`). Throws std::system_error, having run nothing,
/// when no thread with such a stack can be started.
void call_on_own_thread(std::size_t stack_bytes, void (*body)(void*), void* context);

/// The same for a callable object, which is called once.
template<typename Body>
void call_on_own_thread(std::size_t stack_bytes, Body&& body)
{
    using Callable = std::remove_reference_t<Body>;
    call_on_own_thread(stack_bytes, [](void* callable) { (*static_cast<Callable*>(callable))(); }, &body);
}

}
