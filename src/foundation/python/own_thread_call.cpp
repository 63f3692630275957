#include "foundation/python/own_thread_call.hpp"

#include "foundation/python/interpreter_lock.hpp"
#include "foundation/thread_exception_state.hpp"
#include "foundation/thread_with_stack.hpp"

#include <Python.h>
#include <cxxabi.h>
#include <nanobind/nanobind.h>
#include <pthread.h>

#include <cstddef>
#include <exception>
#include <system_error>

namespace zub::python
{

namespace
{
struct Call
{
    void (*body)(void*);
    void* context;
    /// What `body` threw, or the Python error that it left set; null when it
    /// returned with none.
    std::exception_ptr error;

    /// Runs `body` and keeps what it throws, but for the forced unwinding by
    /// which CPython ends a thread that asks for the lock once the interpreter
    /// finalizes: that one passes on, as it would on the calling thread.
    void run()
    {
        try
        {
            body(context);
            if (PyErr_Occurred() != nullptr)
                throw nanobind::python_error();
        }
        catch (abi::__forced_unwind&)
        {
            throw;
        }
        catch (...)
        {
            error = std::current_exception();
        }
    }
};

/// The thread of a call: takes the lock with a state of its own, runs the
/// call, and gives back the lock and the state. Where the interpreter
/// finalizes before the thread has the lock, CPython ends the thread in
/// PyGILState_Ensure: the forced unwinding leaves through here, touching
/// nothing of the interpreter's, and the calling thread, which then asks for
/// the lock, waits for the process to end.
void* run_with_lock(void* call)
{
    make_thread_exception_state();
    const PyGILState_STATE state = PyGILState_Ensure();
    static_cast<Call*>(call)->run();
    PyGILState_Release(state);
    return nullptr;
}

[[noreturn, gnu::cold]] void throw_thread_not_started(int error)
{
    throw std::system_error(error, std::generic_category(), "No thread could be started with the stack that the call needs");
}
}

void call_on_own_thread(std::size_t stack_bytes, void (*body)(void*), void* context)
{
    Call call { body, context, nullptr };
    // The thread waits in PyGILState_Ensure until the lock is released here.
    pthread_t thread;
    if (const int error = start_thread_with_stack(stack_bytes, &run_with_lock, &call, thread); error != 0)
        throw_thread_not_started(error);
    {
        const ReleasedInterpreterLock released;
        pthread_join(thread, nullptr);
    }
    if (call.error)
        std::rethrow_exception(call.error);
}

}
