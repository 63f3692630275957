#pragma once

// The interpreter lock as a thread that runs native calls without it (the kr
// library's searches, the planning library's file reads) releases it and
// takes it back. Once the interpreter
// finalizes, CPython ends every thread but its own that asks for the lock,
// with pthread_exit; the forced unwinding that ends such a thread would stop
// at the first noexcept frame above it (a search's stop check, a release
// guard's destructor, the binding runtime's dispatch) with std::terminate.
// Here the thread catches that unwinding where it asked and waits there for
// the process to end instead, as a thread that runs Python code would have
// ended: the process exits with its own status.

#include <Python.h>

namespace zub::python
{

/// Releases the interpreter lock, which the calling thread holds, for its
/// lifetime; takes it back at its end, or waits there for the process to end
/// when the interpreter finalizes meanwhile. Meanwhile the thread's state is
/// at hand for `HeldInterpreterLock`.
class ReleasedInterpreterLock
{
public:
    ReleasedInterpreterLock() noexcept;
    ~ReleasedInterpreterLock();
    ReleasedInterpreterLock(const ReleasedInterpreterLock&) = delete;
    ReleasedInterpreterLock& operator=(const ReleasedInterpreterLock&) = delete;

private:
    PyThreadState* m_state;
    /// The state of an enclosing guard of this thread, null without one.
    PyThreadState* m_enclosing_state;
};

/// Takes the interpreter lock for its lifetime on a thread inside a
/// `ReleasedInterpreterLock` (a running search's stop check), with the state
/// that the thread released, or waits for the process to end when the
/// interpreter finalizes; releases it again at its end. (PyGILState_Ensure
/// would not serve: once the interpreter is finalized it makes a new state
/// for an interpreter that no longer exists.)
class HeldInterpreterLock
{
public:
    HeldInterpreterLock();
    ~HeldInterpreterLock();
    HeldInterpreterLock(const HeldInterpreterLock&) = delete;
    HeldInterpreterLock& operator=(const HeldInterpreterLock&) = delete;
};

}
