#include "foundation/python/interpreter_lock.hpp"

#include <chrono>
#include <thread>
#include <utility>

namespace zub::python
{
namespace interpreter_lock
{
/// The state of the calling thread while it is inside a
/// `ReleasedInterpreterLock`, null elsewhere. Such guards nest (a signal
/// handler that a running search's stop check runs may make a call of its
/// own): each one puts back, at its end, the value it found, so that the
/// outer call's stop check still finds its state. PyEval_RestoreThread takes
/// such a state back at any time: once the interpreter finalizes, CPython
/// ends the thread before it reads the state, which finalization may have
/// freed.
thread_local PyThreadState* released_state = nullptr;

/// Never returns: the thread sleeps until the process ends, holding nothing
/// of the interpreter's.
[[noreturn]] void wait_for_process_end() noexcept
{
    for (;;)
    {
        std::this_thread::sleep_for(std::chrono::hours(1));
    }
}

/// Runs `take`, a PyEval_RestoreThread of the thread's state. When the
/// interpreter finalizes, CPython ends the thread in that call by a forced
/// unwinding (glibc's pthread_exit), which is caught here and never
/// completed: the thread waits for the process to end. PyEval_RestoreThread
/// raises nothing else, so the handler catches everything and binds no
/// reference: the C++ runtime hands a forced unwinding's handler no object.
/// Where pthread_exit unwinds nothing, nothing arrives there.
template<typename Take>
auto take_or_wait(Take take)
{
    try
    {
        return take();
    }
    catch (...)
    {
        wait_for_process_end();
    }
}
}

ReleasedInterpreterLock::ReleasedInterpreterLock() noexcept
{
    m_state = PyEval_SaveThread();
    m_enclosing_state = std::exchange(interpreter_lock::released_state, m_state);
}

ReleasedInterpreterLock::~ReleasedInterpreterLock()
{
    interpreter_lock::released_state = m_enclosing_state;
    interpreter_lock::take_or_wait([this] { PyEval_RestoreThread(m_state); });
}

HeldInterpreterLock::HeldInterpreterLock()
{
    interpreter_lock::take_or_wait([] { PyEval_RestoreThread(interpreter_lock::released_state); });
}

HeldInterpreterLock::~HeldInterpreterLock() { static_cast<void>(PyEval_SaveThread()); }

}
