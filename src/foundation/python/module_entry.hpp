#pragma once

// The entry of each extension module of the package, in place of the binding
// runtime's NB_MODULE, whose set-up a signal handler's exception, a failed
// allocation or the interpreter's exit can cut half way: the classes
// registered by then stay registered for the process, and a set-up run again
// ends the process on the first of them. Here a module's classes are set up
// once per process, whole or not at all as far as the entry can tell
// beforehand:
// - no signal handler runs during the set-up: it runs on the importing
//   thread with the signals that Python handles held back (`HeldSignals`)
//   where that is the main thread, the one thread where Python runs them, or
//   on a thread of its own (`call_on_own_thread`) where the importing thread
//   has too little stack left; a handler that becomes due meanwhile runs
//   right after the set-up, once the importing thread is back in Python code;
// - it begins only where the address-space limit leaves the room it needs;
// - the interpreter's exit and `os.fork` wait for a set-up under way, and a
//   daemon thread begins none once the interpreter exits;
// - each later import (a module object made anew after the first left
//   `sys.modules`, as an exception raised in the importer right after the
//   set-up makes it) shares the first module's contents;
// - an import in an interpreter other than the main one is refused before
//   the binding runtime sees it: the runtime serves one interpreter, and the
//   native calls that run without the interpreter lock take it back as the
//   main interpreter's.

#include <nanobind/nanobind.h>

#include <atomic>
#include <mutex>

namespace zub::python
{

/// What an extension module keeps across its imports in this process; one
/// per extension, made by `ZUB_MODULE`.
struct ModuleSetUp
{
    /// The module's name, as its entry function carries it.
    const char* name;
    /// Fills a new module with the extension's classes and functions.
    void (*define)(nanobind::module_&);
    /// The modules that `define` imports besides the binding runtime's, null
    /// after the last: imported before the set-up, on the importing thread.
    const char* const* imports;
    /// The module definition, made at the first import.
    PyObject* definition = nullptr;
    /// Whether the interpreter's exit and `os.fork` wait for a set-up under way.
    bool waits_registered = false;
    /// Whether a set-up began to define the module's contents: what it
    /// registered stays registered, so where it failed part way no set-up may
    /// run again in this process.
    bool begun = false;
    /// The module that the set-up filled, kept for the process's lifetime;
    /// null until a set-up ends whole.
    PyObject* first_module = nullptr;
    /// Held by the thread whose import runs the set-up or shares its result,
    /// and by the interpreter's exit and a fork while they wait for a set-up.
    std::mutex importing;
    /// The Python thread identity of the thread that holds `importing`, 0
    /// while none does.
    std::atomic<unsigned long> holder { 0 };
};

/// The module definition that the entry function `PyInit_<name>` returns:
/// null with ImportError set in an interpreter other than the main one, and
/// where the binding runtime's backend module cannot be loaded.
PyObject* define_module_object(ModuleSetUp& set_up, int (*execute)(PyObject*));

/// Fills `module`, the module object of an import, as its definition's
/// execution slot: with the contents of the first module where a set-up
/// ended whole before, else by a set-up. 0 on success. -1 with the error set
/// where it fails, nothing set up: MemoryError where the address-space limit
/// leaves less room than a set-up needs (an import after the limit is raised
/// sets up), ImportError on a daemon thread once the interpreter exits, the
/// exception of a signal handler that ran before the set-up began. -1 with
/// ImportError set where the set-up fails, chained to the Python error that
/// made it fail; no set-up runs after one that failed part way. Neither
/// function is noexcept: the forced unwinding by which CPython ends a thread
/// that asks for the interpreter lock once the interpreter finalizes passes
/// through both, as it passes through the Python code they run.
int execute_module(ModuleSetUp& set_up, PyObject* module);

}

/// Defines the extension module `name`, whose set-up is the body that follows,
/// with the new module as `variable` (a `nanobind::module_&`); the arguments
/// after it name the modules that the set-up imports besides the binding
/// runtime's (`"enum"` where it makes enumerations, `"typing"`).
#define ZUB_MODULE(name, variable, ...)                                                                                         \
    static void zub_define_##name(nanobind::module_&);                                                                          \
    static const char* const zub_imports_##name[] = { __VA_ARGS__ __VA_OPT__(, ) nullptr };                                     \
    static ::zub::python::ModuleSetUp zub_set_up_##name { #name, &zub_define_##name, zub_imports_##name };                      \
    static int zub_execute_##name(PyObject* module) { return ::zub::python::execute_module(zub_set_up_##name, module); }       \
    extern "C" [[maybe_unused]] NB_EXPORT PyObject* PyInit_##name();                                                            \
    extern "C" PyObject* PyInit_##name() { return ::zub::python::define_module_object(zub_set_up_##name, &zub_execute_##name); } \
    void zub_define_##name(nanobind::module_& variable)
