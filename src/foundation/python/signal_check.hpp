#pragma once

// The stop check of the long calls that hold the interpreter lock throughout
// (state-space, equivalence-graph and feature generation, grounding): Python's
// signal handlers run at the calls' safe points, so that Ctrl-C and a
// handler's exception end the call while it runs.

#include "foundation/stop_poll.hpp"

#include <Python.h>
#include <nanobind/nanobind.h>

namespace zub::python
{

/// Runs Python's signal handlers (only the main thread has any to run) and
/// throws `nanobind::python_error` holding what one raised, which the binding
/// runtime raises unchanged (KeyboardInterrupt for Ctrl-C, with no context or
/// cause). The calling thread must hold the interpreter lock.
inline void run_signal_handlers()
{
    if (PyErr_CheckSignals() != 0)
    {
        throw nanobind::python_error();
    }
}

/// `run_signal_handlers` as the stop check of a call that holds the lock.
inline StopCheck signal_check() { return &run_signal_handlers; }

}
