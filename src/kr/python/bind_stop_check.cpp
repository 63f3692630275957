#include "kr/python/bindings.hpp"
#include "foundation/python/interpreter_lock.hpp"
#include "kr/search_guard.hpp"

namespace talvo::python
{

namespace
{
/// Called by a running search without the interpreter lock: takes the lock
/// and runs the signal handlers; true when one raised (Ctrl-C raises
/// `KeyboardInterrupt`), whose exception then stays pending for the search's
/// entry to raise. Only the main thread runs signal handlers: elsewhere this
/// is always false. Once the interpreter finalizes it never returns: the
/// search's thread waits for the process to end (`HeldInterpreterLock`).
bool python_stop_check() noexcept
{
    const zub::python::HeldInterpreterLock held;
    return PyErr_CheckSignals() != 0;
}
}

void install_stop_check() { kr::set_stop_check(&python_stop_check); }

}
