#include "foundation/python/held_signals.hpp"

#include <Python.h>

#include <csignal>

namespace zub::python
{

namespace
{
/// The signals that arrived while held, by number: set by `record`, cleared
/// as each is raised again.
volatile std::sig_atomic_t arrived[NSIG];

void record(int signal) noexcept { arrived[signal] = 1; }

/// Whether the signal is one that the process raises on itself for a fault,
/// whose handler must run before the faulting code goes on.
bool is_fault_signal(int signal) noexcept
{
    switch (signal)
    {
        case SIGSEGV:
        case SIGBUS:
        case SIGFPE:
        case SIGILL:
        case SIGTRAP:
        case SIGSYS:
        case SIGABRT:
            return true;
        default:
            return false;
    }
}

bool is_function(const struct sigaction& action) noexcept
{
    return (action.sa_flags & SA_SIGINFO) != 0 || (action.sa_handler != SIG_DFL && action.sa_handler != SIG_IGN);
}

/// Whether Python has a handler for the signal: `_signal.getsignal` gives a
/// callable. Leaves no Python error set.
bool has_python_handler(PyObject* signal_module, int signal) noexcept
{
    PyObject* const handler = PyObject_CallMethod(signal_module, "getsignal", "i", signal);
    const bool callable = handler != nullptr && PyCallable_Check(handler) != 0;
    Py_XDECREF(handler);
    PyErr_Clear();
    return callable;
}
}

HeldSignals::HeldSignals() noexcept
{
    PyObject* const signal_module = PyImport_ImportModule("_signal");
    if (signal_module == nullptr)
    {
        PyErr_Clear();
        return;
    }
    for (int signal = 1; signal < NSIG; ++signal)
    {
        struct sigaction current {};
        if (is_fault_signal(signal) || sigaction(signal, nullptr, &current) != 0 || !is_function(current) || !has_python_handler(signal_module, signal))
        {
            continue;
        }
        struct sigaction recording {};
        recording.sa_handler = &record;
        sigfillset(&recording.sa_mask);
        recording.sa_flags = SA_RESTART | (current.sa_flags & SA_ONSTACK);
        if (sigaction(signal, &recording, &m_replaced[signal]) == 0)
        {
            m_held[signal] = true;
        }
    }
    Py_DECREF(signal_module);
}

HeldSignals::~HeldSignals()
{
    for (int signal = 1; signal < NSIG; ++signal)
    {
        if (!m_held[signal])
        {
            continue;
        }
        struct sigaction current {};
        if (sigaction(signal, nullptr, &current) == 0 && (current.sa_flags & SA_SIGINFO) == 0 && current.sa_handler == &record)
        {
            sigaction(signal, &m_replaced[signal], nullptr);
        }
    }
    for (int signal = 1; signal < NSIG; ++signal)
    {
        if (m_held[signal] && arrived[signal] != 0)
        {
            arrived[signal] = 0;
            std::raise(signal);
        }
    }
}

}
