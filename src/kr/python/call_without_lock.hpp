#pragma once

// The kr library calls that run without the interpreter lock (the searches,
// the structural termination tests): the lock is released around the call
// only, and a stop asked for by the interrupt hook becomes the Python
// exception that the hook left pending.

#include "foundation/thread_exception_state.hpp"
#include "foundation/python/interpreter_lock.hpp"
#include "kr/search_guard.hpp"

#include <nanobind/nanobind.h>

#include <optional>
#include <utility>

namespace talvo::python
{
namespace nb = nanobind;

/// `work()` with the interpreter lock released; its result is moved out once
/// the lock is held again. Every exception of `work` passes with the lock
/// held (a std::bad_alloc as MemoryError, the thread's exception state made
/// before the lock is released); a stop by the interrupt hook
/// (`kr::SearchInterrupted`) raises the exception that the hook left pending
/// (KeyboardInterrupt for Ctrl-C). When the interpreter finalizes before
/// `work` returns, the thread waits for the process to end instead
/// (`ReleasedInterpreterLock`). Whatever `work` reads must be kept alive and
/// unchanged by the caller, and nothing that `work` drops may take the lock.
template<typename Work>
auto call_without_lock(Work&& work)
{
    zub::make_thread_exception_state();
    std::optional<decltype(work())> result;
    try
    {
        const zub::python::ReleasedInterpreterLock released;
        result.emplace(std::forward<Work>(work)());
    }
    catch (const kr::SearchInterrupted&)
    {
        throw nb::python_error();
    }
    return std::move(*result);
}

}
