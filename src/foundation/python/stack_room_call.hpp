#pragma once

// A call under the interpreter lock that needs more stack than a Python
// thread may have: threading.stack_size() allows threads of 32 KiB, and a
// module's set-up takes more (the binding runtime demangles there the C++
// names of the classes that properties name before those are bound, with
// arrays along each name on the stack).

#include <cstddef>
#include <type_traits>

namespace zub::python
{

/// Runs `body(context)` with the interpreter lock, which the calling thread
/// holds, and at least `stack_bytes` of stack below the call: in place when
/// the calling thread has that much left below its frame, else on a thread of
/// its own with a stack of that size, which takes the lock with a Python
/// thread state of its own (the binding runtime serves one interpreter only)
/// while the calling thread waits without it. What `body` throws is thrown on
/// the calling thread with the lock held again; so is, on a thread of its own,
/// a Python error that `body` leaves set without throwing (as
/// `nanobind::python_error`), which the end of that thread's state would drop.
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
void call_with_stack_room(std::size_t stack_bytes, void (*body)(void*), void* context);

/// The same for a callable object, which is called once.
template<typename Body>
void call_with_stack_room(std::size_t stack_bytes, Body&& body)
{
    using Callable = std::remove_reference_t<Body>;
    call_with_stack_room(stack_bytes, [](void* callable) { (*static_cast<Callable*>(callable))(); }, &body);
}

}
