#include "foundation/python/module_entry.hpp"

#include "foundation/address_space_room.hpp"
#include "foundation/python/interpreter_lock.hpp"
#include "foundation/python/own_thread_call.hpp"
#include "foundation/thread_exception_state.hpp"

#include <Python.h>
#include <nanobind/nanobind.h>

#include <pthread.h>

#include <cstddef>
#include <exception>
#include <mutex>
#include <new>

namespace zub::python
{
namespace nb = nanobind;

namespace module_entry
{
/// The stack of a set-up's thread: about 18 times what the largest set-up
/// takes (that of `_vurevoz`, about 55 KiB, with address or thread checks
/// too), most of it the demangler's arrays along the C++ names of the classes
/// that properties name before those are bound (names of up to 1,400
/// characters, rendered into the properties' docstrings as they are
/// installed).
constexpr std::size_t set_up_stack_bytes = 1024 * 1024;

/// The address space that a set-up may map besides the heap of its thread's
/// allocator, with a margin of three times: the largest set-up (that of
/// `_vurevoz`) maps about 7 MiB, the Python objects and the larger blocks,
/// and allocates as much from the heap, which has 64 MiB.
constexpr std::size_t set_up_address_space_bytes = std::size_t { 24 } << 20;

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

/// The set-up, on its own thread. Refused before it begins (NoRoomForSetUp)
/// where the C library's allocator maps the thread's blocks apart (it found
/// no room for the thread's heap) or the address-space limit leaves less room
/// than the set-up maps besides. A failure before the definer begins leaves
/// nothing registered; the definer's failure leaves `begun` set for good.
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

/// The modules that the binding runtime imports in a set-up: the one of its
/// exit hooks, the one of its enumerations.
constexpr const char* runtime_imports[] = { "atexit", "enum", nullptr };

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

/// Called by the interpreter's exit with the set-up as a capsule, before it
/// ends the threads other than the main one: waits, without the interpreter
/// lock, for a set-up under way to end.
PyObject* wait_for_set_up(PyObject* capsule, PyObject*) noexcept
{
    auto& set_up = *static_cast<ModuleSetUp*>(PyCapsule_GetPointer(capsule, nullptr));
    const std::unique_lock importing = lock_without_interpreter_lock(set_up.importing);
    Py_RETURN_NONE;
}

PyMethodDef wait_for_set_up_method { "wait_for_set_up", &wait_for_set_up, METH_NOARGS, nullptr };

/// The set-up of this binary's extension (one per binary, as its entry
/// function is), for the child of a fork.
ModuleSetUp* set_up_of_binary = nullptr;

/// Run in the child of a fork, right after it, on its one thread: the
/// threads of an import that held the set-up's lock in the parent are gone,
/// so the lock is made anew, free, for the exit's wait and later imports. A
/// set-up under way there never ends in the child, which sees it as one that
/// failed part way (`begun` set, no first module).
void free_set_up_in_fork_child() noexcept { new (&set_up_of_binary->importing) std::mutex; }

/// Has the interpreter's exit wait for a set-up under way, and the child of a
/// fork free the set-up's lock, once per process. False with a Python error
/// set where that fails. (Plain calls: the binding runtime may not have
/// started.)
bool make_exit_wait(ModuleSetUp& set_up)
{
    if (set_up.exit_waits)
    {
        return true;
    }
    if (set_up_of_binary == nullptr)
    {
        set_up_of_binary = &set_up;
        pthread_atfork(nullptr, nullptr, &free_set_up_in_fork_child);
    }
    PyObject* const capsule = PyCapsule_New(&set_up, nullptr, nullptr);
    PyObject* const wait = capsule != nullptr ? PyCFunction_New(&wait_for_set_up_method, capsule) : nullptr;
    PyObject* const exit_hooks = wait != nullptr ? PyImport_ImportModule("atexit") : nullptr;
    PyObject* const registered = exit_hooks != nullptr ? PyObject_CallMethod(exit_hooks, "register", "O", wait) : nullptr;
    set_up.exit_waits = registered != nullptr;
    Py_XDECREF(registered);
    Py_XDECREF(exit_hooks);
    Py_XDECREF(wait);
    Py_XDECREF(capsule);
    return set_up.exit_waits;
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
/// held: has the interpreter's exit wait for the lock, and refuses the step
/// with ImportError on a daemon thread once the interpreter exits, as the
/// exit, which waits for no daemon thread, would end the step part way (its
/// hooks run only after it ended the main thread). False with a Python error
/// set where it refuses.
bool hold_exit_for(ModuleSetUp& set_up)
{
    bool of_exit = false;
    if (!make_exit_wait(set_up) || !is_daemon_thread_of_exit(of_exit))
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
    const std::unique_lock importing = lock_without_interpreter_lock(set_up.importing);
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
        call_on_own_thread(set_up_stack_bytes, [&set_up, module] { set_up_module(set_up, module); });
    }
    catch (const NoRoomForSetUp&)
    {
        PyErr_Format(PyExc_MemoryError,
                     "%s was not set up: the address-space limit leaves less room than its set-up needs; an import after the limit is raised sets it "
                     "up.",
                     set_up.name);
        return false;
    }
    return true;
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
        const std::unique_lock importing = module_entry::lock_without_interpreter_lock(set_up.importing);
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
