#include "foundation/python/interpreter_lock.hpp"

#include <nanobind/nanobind.h>

#include <atomic>
#include <chrono>
#include <cstddef>
#include <thread>
#include <utility>

namespace zub::python
{
namespace nb = nanobind;

namespace interpreter_lock
{
/// The threads between a `ReleasedInterpreterLock`'s construction and the
/// end of its destructor.
std::atomic<std::size_t> threads_without_lock { 0 };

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
    ++interpreter_lock::threads_without_lock;
    m_state = PyEval_SaveThread();
    m_enclosing_state = std::exchange(interpreter_lock::released_state, m_state);
}

ReleasedInterpreterLock::~ReleasedInterpreterLock()
{
    interpreter_lock::released_state = m_enclosing_state;
    interpreter_lock::take_or_wait([this] { PyEval_RestoreThread(m_state); });
    --interpreter_lock::threads_without_lock;
}

HeldInterpreterLock::HeldInterpreterLock()
{
    interpreter_lock::take_or_wait([] { PyEval_RestoreThread(interpreter_lock::released_state); });
}

HeldInterpreterLock::~HeldInterpreterLock() { static_cast<void>(PyEval_SaveThread()); }

void install_exit_report_hook()
{
    nb::module_::import_("atexit").attr("register")(nb::cpp_function(
        []
        {
            if (interpreter_lock::threads_without_lock.load() != 0)
            {
                nb::set_leak_warnings(false);
            }
        }));
}

}
