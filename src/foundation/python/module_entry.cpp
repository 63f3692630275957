#include "foundation/python/module_entry.hpp"

#include "foundation/address_space_room.hpp"
#include "foundation/python/held_signals.hpp"
#include "foundation/python/interpreter_lock.hpp"
#include "foundation/python/own_thread_call.hpp"
#include "foundation/stack_room.hpp"
#include "foundation/thread_exception_state.hpp"
#include "foundation/thread_stack.hpp"

#include <Python.h>
#include <nanobind/nanobind.h>

#include <pthread.h>
#include <sys/resource.h>

#include <cstddef>
#include <exception>
#include <mutex>
#include <new>
#include <optional>

namespace zub::python
{
namespace nb = nanobind;

namespace module_entry
{
/// The stack that a set-up takes at most: that of `_vurevoz`, about 55 KiB
/// with address or thread checks too, most of it the demangler's arrays
/// along the C++ names of the classes that properties name before those are
/// bound (names of up to 1,400 characters, rendered into the properties'
/// docstrings as they are installed).
constexpr std::size_t set_up_stack_need_bytes = 64 * 1024;

/// The room that the importing thread's stack must have left for the set-up
/// to run on it, four times what the set-up takes: a thread of the default
/// stack has it.
constexpr std::size_t set_up_stack_room_bytes = 4 * set_up_stack_need_bytes;

/// The stack limit from which the main thread's stack, which grows on demand
/// up to it, is taken to have the room without a look at how deep the import
/// runs (which would read the process's map of its address space): an import
/// runs within some hundred KiB of the top, and 1.75 MiB below it leaves the
/// room still.
constexpr std::size_t main_thread_stack_limit_bytes = std::size_t { 2 } << 20;

/// The stack of a set-up's own thread, where the importing thread has less
/// room left: 16 times what the set-up takes.
constexpr std::size_t set_up_stack_bytes = 16 * set_up_stack_need_bytes;

/// The address space that a set-up may map, with a margin of about three
/// times: the largest set-up (that of `_vurevoz`) maps about 7 MiB, the
/// Python objects and the larger blocks, and takes as much from the heap of
/// its thread's allocator.
constexpr std::size_t set_up_address_space_bytes = std::size_t { 40 } << 20;

/// Thrown on a set-up's thread where the set-up would not find the room it
/// needs, before it begins.
struct NoRoomForSetUp
{
};

bool in_main_interpreter() noexcept { return PyInterpreterState_GetID(PyInterpreterState_Get()) == 0; }

/// Takes `mutex`, without the interpreter lock while another thread holds
/// it: that one may wait for a set-up that needs the interpreter lock.
std::unique_lock<std::mutex> lock_without_interpreter_lock(std::mutex& mutex)
{
    std::unique_lock lock(mutex, std::try_to_lock);
    if (!lock.owns_lock())
    {
        const ReleasedInterpreterLock released;
        lock.lock();
    }
    return lock;
}

/// The set-up's lock held by the calling thread, which it records as the
/// lock's holder for its lifetime.
class HeldImportingLock
{
public:
    explicit HeldImportingLock(ModuleSetUp& set_up) : m_set_up(set_up), m_lock(lock_without_interpreter_lock(set_up.importing))
    {
        set_up.holder.store(PyThread_get_thread_ident(), std::memory_order_relaxed);
    }
    ~HeldImportingLock() { m_set_up.holder.store(0, std::memory_order_relaxed); }
    HeldImportingLock(const HeldImportingLock&) = delete;
    HeldImportingLock& operator=(const HeldImportingLock&) = delete;

private:
    ModuleSetUp& m_set_up;
    std::unique_lock<std::mutex> m_lock;
};

/// Registers `module` with the binding runtime as one of its users, as every
/// module object of an extension is, and points this binary at the runtime's
/// state. False with a Python error set where that fails, this binary's
/// pointer left as it was.
bool join_binding_runtime(PyObject* module) noexcept
{
    nb::detail::nb_internals* const internals = NB_CALL(nb_module_init)(NB_DOMAIN_STR, module);
    if (internals == nullptr)
    {
        return false;
    }
    nb::detail::internals = internals;
    return true;
}

/// The set-up, on the thread that runs it. Refused before it begins
/// (NoRoomForSetUp) where the C library's allocator maps the thread's blocks
/// apart (it found no room for the thread's heap) or the address-space limit
/// leaves less room than the set-up maps. A failure before the definer
/// begins leaves nothing registered; the definer's failure leaves `begun` set
/// for good.
void set_up_module(ModuleSetUp& set_up, PyObject* module)
{
    if (!allocator_serves_thread_from_a_heap() || !has_address_space_room(set_up_address_space_bytes))
    {
        throw NoRoomForSetUp {};
    }
    if (!join_binding_runtime(module))
    {
        throw nb::python_error();
    }
    set_up.begun = true;
    nb::module_ filled = nb::borrow<nb::module_>(module);
    set_up.define(filled);
    set_up.first_module = filled.release().ptr();
}

/// The cyclic garbage collector paused for its lifetime, where it ran.
class PausedCollector
{
public:
    PausedCollector() noexcept : m_was_enabled(PyGC_Disable() != 0) {}
    ~PausedCollector()
    {
        if (m_was_enabled)
        {
            PyGC_Enable();
        }
    }
    PausedCollector(const PausedCollector&) = delete;
    PausedCollector& operator=(const PausedCollector&) = delete;

private:
    bool m_was_enabled;
};

/// Whether the calling thread's stack has the room for a set-up;
/// `on_main_thread`, whether it is the process's main thread.
bool has_stack_room_for_set_up(bool on_main_thread) noexcept
{
    if (on_main_thread)
    {
        rlimit limit {};
        if (getrlimit(RLIMIT_STACK, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY || limit.rlim_cur >= main_thread_stack_limit_bytes)
        {
            return true;
        }
    }
    return !StackRoom(set_up_stack_room_bytes).is_short();
}

/// Runs the set-up on the importing thread where its stack has the room,
/// else on a thread of its own. On the importing thread, where that is the
/// main thread, the signals that Python handles are held back meanwhile, so
/// that no handler's exception cuts the set-up; a handler's exception of a
/// signal that arrived before is raised here before the set-up begins (false
/// with it set). On a thread of its own, the collector is paused meanwhile:
/// the finalizers of other threads' garbage that it would run there may
/// import a module that the importing thread is importing, whose lock that
/// thread holds while it waits for the set-up.
bool run_set_up(ModuleSetUp& set_up, PyObject* module)
{
    const bool on_main_thread = is_process_main_thread();
    if (!has_stack_room_for_set_up(on_main_thread))
    {
        const PausedCollector paused;
        call_on_own_thread(set_up_stack_bytes, [&set_up, module] { set_up_module(set_up, module); });
        return true;
    }
    std::optional<HeldSignals> held;
    if (on_main_thread)
    {
        held.emplace();
        if (PyErr_CheckSignals() != 0)
        {
            return false;
        }
    }
    set_up_module(set_up, module);
    return true;
}

/// Gives `module` every entry of the first module's namespace that it lacks:
/// what the set-up put there. The attributes that the import system gave
/// `module` before its execution stay its own.
void share_first_module(PyObject* first_module, PyObject* module)
{
    const nb::dict shared = nb::borrow<nb::dict>(PyModule_GetDict(first_module));
    nb::dict own = nb::borrow<nb::dict>(PyModule_GetDict(module));
    for (const auto& [key, value] : shared)
    {
        if (!own.contains(key))
        {
            own[key] = value;
        }
    }
}

/// The modules that every set-up imports: the one of the exit hooks, which
/// the binding runtime's start and the exit report use. (An extension that
/// makes enumerations names the module of those among its own.)
constexpr const char* runtime_imports[] = { "atexit", nullptr };

/// Imports `modules` (null after the last) on the importing thread, before a
/// set-up: a set-up's thread must import no module anew, since the importing
/// thread may hold the import system's locks (an import that a signal
/// handler's exception cut at the wrong moment leaves them held for good), and
/// the set-up's thread would wait for them while the importing thread waits
/// for it. False with the import's error set.
bool import_modules(const char* const* modules)
{
    for (; *modules != nullptr; ++modules)
    {
        PyObject* const imported = PyImport_ImportModule(*modules);
        if (imported == nullptr)
        {
            return false;
        }
        Py_DECREF(imported);
    }
    return true;
}

/// Called with the set-up as a capsule by the interpreter's exit, before it
/// ends the threads other than the main one, and by `os.fork` before it
/// forks: waits, without the interpreter lock, for a set-up under way on
/// another thread to end, so that the exit ends none part way and the child
/// of a fork has none half made. (Where the calling thread holds the
/// set-up's lock itself, as a finalizer that the set-up's collection runs
/// may fork, it returns at once.)
PyObject* wait_for_set_up(PyObject* capsule, PyObject*) noexcept
{
    auto& set_up = *static_cast<ModuleSetUp*>(PyCapsule_GetPointer(capsule, nullptr));
    if (set_up.holder.load(std::memory_order_relaxed) != PyThread_get_thread_ident())
    {
        const std::unique_lock importing = lock_without_interpreter_lock(set_up.importing);
    }
    Py_RETURN_NONE;
}

PyMethodDef wait_for_set_up_method { "wait_for_set_up", &wait_for_set_up, METH_NOARGS, nullptr };

/// Whether a thread of the interpreter other than the calling one is in
/// Python code; no where that cannot be told.
bool another_thread_runs_python() noexcept
{
    PyObject* const sys = PyImport_ImportModule("sys");
    PyObject* const frames = sys != nullptr ? PyObject_CallMethod(sys, "_current_frames", nullptr) : nullptr;
    PyObject* const threads = frames != nullptr ? PyObject_GetIter(frames) : nullptr;
    const unsigned long self = PyThread_get_thread_ident();
    bool another = false;
    while (PyObject* const thread = threads != nullptr && !another ? PyIter_Next(threads) : nullptr)
    {
        another = PyLong_AsUnsignedLong(thread) != self;
        Py_DECREF(thread);
    }
    Py_XDECREF(threads);
    Py_XDECREF(frames);
    Py_XDECREF(sys);
    PyErr_Clear();
    return another;
}

/// Called by the interpreter's exit, with the set-up as a capsule: waits for
/// a set-up under way (`wait_for_set_up`); then, where another thread is
/// still in Python code (a daemon thread, or one in a native call without the
/// interpreter lock), turns off the binding runtime's report of the objects
/// alive at its end: that thread's frames, and what it holds, stay alive
/// until the process ends, and the report would call them leaks.
PyObject* at_exit(PyObject* capsule, PyObject* arguments) noexcept
{
    PyObject* const waited = wait_for_set_up(capsule, arguments);
    if (nb::detail::internals != nullptr && another_thread_runs_python())
    {
        nb::set_leak_warnings(false);
    }
    return waited;
}

PyMethodDef at_exit_method { "at_exit", &at_exit, METH_NOARGS, nullptr };

/// The set-up of this binary's extension (one per binary, as its entry
/// function is), for the child of a fork.
ModuleSetUp* set_up_of_binary = nullptr;

/// Run in the child of a fork, right after it, on its one thread: the
/// threads of an import that held the set-up's lock in the parent are gone,
/// so the lock is made anew, free, for the exit's wait and later imports. A
/// set-up under way there never ends in the child, which sees it as one that
/// failed part way (`begun` set, no first module).
void free_set_up_in_fork_child() noexcept
{
    new (&set_up_of_binary->importing) std::mutex;
    set_up_of_binary->holder.store(0, std::memory_order_relaxed);
}

/// Calls `module.name(*arguments, **keywords)` and drops the result: false
/// with the Python error set where it fails. `keywords` may be null.
bool call_function_of(const char* module, const char* name, PyObject* arguments, PyObject* keywords)
{
    PyObject* const imported = PyImport_ImportModule(module);
    PyObject* const function = imported != nullptr ? PyObject_GetAttrString(imported, name) : nullptr;
    PyObject* const result = function != nullptr ? PyObject_Call(function, arguments, keywords) : nullptr;
    Py_XDECREF(result);
    Py_XDECREF(function);
    Py_XDECREF(imported);
    return result != nullptr;
}

/// Has the interpreter's exit and `os.fork` wait for a set-up under way (and
/// the exit decide on the binding runtime's report, `at_exit`), and the child
/// of any fork free the set-up's lock, once per process. False with a Python
/// error set where that fails. (Plain calls: the binding runtime may not have
/// started.)
bool make_exit_and_fork_wait(ModuleSetUp& set_up)
{
    if (set_up.waits_registered)
    {
        return true;
    }
    if (set_up_of_binary == nullptr)
    {
        set_up_of_binary = &set_up;
        pthread_atfork(nullptr, nullptr, &free_set_up_in_fork_child);
    }
    PyObject* const capsule = PyCapsule_New(&set_up, nullptr, nullptr);
    PyObject* const exit_hook = capsule != nullptr ? PyCFunction_New(&at_exit_method, capsule) : nullptr;
    PyObject* const wait = exit_hook != nullptr ? PyCFunction_New(&wait_for_set_up_method, capsule) : nullptr;
    PyObject* const exit_arguments = wait != nullptr ? PyTuple_Pack(1, exit_hook) : nullptr;
    PyObject* const fork_keywords = exit_arguments != nullptr ? Py_BuildValue("{s:O}", "before", wait) : nullptr;
    PyObject* const no_arguments = fork_keywords != nullptr ? PyTuple_New(0) : nullptr;
    set_up.waits_registered = no_arguments != nullptr && call_function_of("atexit", "register", exit_arguments, nullptr)
                              && call_function_of("os", "register_at_fork", no_arguments, fork_keywords);
    Py_XDECREF(no_arguments);
    Py_XDECREF(fork_keywords);
    Py_XDECREF(exit_arguments);
    Py_XDECREF(wait);
    Py_XDECREF(exit_hook);
    Py_XDECREF(capsule);
    return set_up.waits_registered;
}

/// Whether the calling thread is a daemon thread once the main thread has
/// ended, as the interpreter's exit ends it before the exit hooks run. Where
/// the threading module was never imported it cannot tell, and says no. False
/// with a Python error set where it fails.
bool is_daemon_thread_of_exit(bool& of_exit)
{
    of_exit = false;
    PyObject* const threading = PyDict_GetItemString(PyImport_GetModuleDict(), "threading");
    if (threading == nullptr || threading == Py_None)
    {
        return true;
    }
    Py_INCREF(threading); // the calls below run Python code, which may drop the module
    PyObject* const current = PyObject_CallMethod(threading, "current_thread", nullptr);
    PyObject* const daemon = current != nullptr ? PyObject_GetAttrString(current, "daemon") : nullptr;
    PyObject* const main = daemon != nullptr ? PyObject_CallMethod(threading, "main_thread", nullptr) : nullptr;
    PyObject* const main_alive = main != nullptr ? PyObject_CallMethod(main, "is_alive", nullptr) : nullptr;
    of_exit = daemon == Py_True && main_alive == Py_False;
    const bool told = main_alive != nullptr;
    Py_XDECREF(main_alive);
    Py_XDECREF(main);
    Py_XDECREF(daemon);
    Py_XDECREF(current);
    Py_DECREF(threading);
    return told;
}

/// Readies a step of the first import that must end before the interpreter
/// exits (the binding runtime's start, the set-up), with the set-up's lock
/// held: has the interpreter's exit and a fork wait for the lock, and refuses the step
/// with ImportError on a daemon thread once the interpreter exits, as the
/// exit, which waits for no daemon thread, would end the step part way (its
/// hooks run only after it ended the main thread). False with a Python error
/// set where it refuses.
bool hold_exit_for(ModuleSetUp& set_up)
{
    bool of_exit = false;
    if (!make_exit_and_fork_wait(set_up) || !is_daemon_thread_of_exit(of_exit))
    {
        return false;
    }
    if (of_exit)
    {
        PyErr_Format(PyExc_ImportError, "%s cannot be set up on a daemon thread once the interpreter exits.", set_up.name);
        return false;
    }
    return true;
}

/// Runs the set-up, or shares the first one's result; false with a Python
/// error set where it refuses to set up.
bool fill_module(ModuleSetUp& set_up, PyObject* module)
{
    const HeldImportingLock importing(set_up);
    if (set_up.first_module != nullptr)
    {
        if (!join_binding_runtime(module))
        {
            throw nb::python_error();
        }
        share_first_module(set_up.first_module, module);
        return true;
    }
    if (set_up.begun)
    {
        PyErr_Format(PyExc_ImportError, "%s cannot be set up in this process any more: its set-up failed part way at an earlier import.", set_up.name);
        return false;
    }
    if (!hold_exit_for(set_up) || !import_modules(runtime_imports) || !import_modules(set_up.imports))
    {
        return false;
    }
    try
    {
        return run_set_up(set_up, module);
    }
    catch (const NoRoomForSetUp&)
    {
        PyErr_Format(PyExc_MemoryError,
                     "%s was not set up: the address-space limit leaves less room than its set-up needs; an import after the limit is raised sets it "
                     "up.",
                     set_up.name);
        return false;
    }
}
}

PyObject* define_module_object(ModuleSetUp& set_up, int (*execute)(PyObject*))
{
    if (!module_entry::in_main_interpreter())
    {
        PyErr_Format(PyExc_ImportError, "%s cannot be imported in a subinterpreter: its native calls work in the main interpreter only.", set_up.name);
        return nullptr;
    }
    nb::detail::init_singletons();
    if (!nb::detail::nb_backend_ready)
    {
        // The runtime's start imports its backend module, running Python
        // code, and lets nothing unwind through it.
        const module_entry::HeldImportingLock importing(set_up);
        if (!module_entry::hold_exit_for(set_up) || !nb::detail::nb_backend_init(set_up.name))
        {
            return nullptr;
        }
    }
    if (set_up.definition == nullptr)
    {
        set_up.definition = NB_CALL(module_new)(set_up.name, nullptr, reinterpret_cast<void*>(execute), NB_ABI_MINOR_TAG);
    }
    return set_up.definition;
}

int execute_module(ModuleSetUp& set_up, PyObject* module)
{
    make_thread_exception_state();
    try
    {
        return module_entry::fill_module(set_up, module) ? 0 : -1;
    }
    catch (nb::python_error& error)
    {
        error.restore();
        nb::chain_error(PyExc_ImportError, "Encountered an error while initializing the extension.");
    }
    catch (const std::exception& error)
    {
        PyErr_SetString(PyExc_ImportError, error.what());
    }
    return -1;
}

}
