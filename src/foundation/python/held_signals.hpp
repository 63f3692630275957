#pragma once

// The signals that Python handles, held back on the C level for a span of
// work that runs Python code on the thread where Python runs its signal
// handlers and that a handler's exception must not cut half way: a signal
// that arrives meanwhile is recorded, not handed to Python, and is handed to
// Python once the span ends, so that its handler runs at the next point where
// Python runs handlers after it.

#include <csignal>

namespace zub::python
{

/// Holds back, for its lifetime, the signals whose C-level handler is a
/// function and that have a Python handler (SIGINT with Python's default one,
/// and every signal given one with `signal.signal`), but for the signals that
/// the process raises on itself for a fault (SIGSEGV, SIGBUS, SIGFPE, SIGILL,
/// SIGTRAP, SIGSYS, SIGABRT), whose handlers must run at once. Made and ended
/// under the interpreter lock, on the thread that runs Python's signal
/// handlers: holds made there nest, the inner one ending first. Each held
/// signal's handler is put back at the end, unless another was installed
/// meanwhile, which stays; then each signal that arrived meanwhile is raised
/// once, for its handler. Signals that arrived before the hold and that
/// Python has not handled yet are not held back: `PyErr_CheckSignals` runs
/// their handlers.
class HeldSignals
{
public:
    HeldSignals() noexcept;
    ~HeldSignals();
    HeldSignals(const HeldSignals&) = delete;
    HeldSignals& operator=(const HeldSignals&) = delete;

private:
    /// The handlers replaced, by signal number; `m_held[n]` where signal n is held.
    struct sigaction m_replaced[NSIG];
    bool m_held[NSIG] = {};
};

}
