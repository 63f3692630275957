/*
 * Gives Python the operator enumerations, the parsed PDDL domains and tasks, and the grounding of
 * a lifted task. Data runs in one direction: a domain is read first, a lifted task is read against
 * that domain, and `ground` turns the lifted task into a ground one. Files pass through
 * `FilePath::read`, which hands their content and the path's bytes to the parser, while texts go
 * to the parser as UTF-8. Reading and grounding run under a `zub::ThreadExceptionState` that lives
 * as long as the call.
 */
#include "bindings.hpp"
#include "file_path.hpp"

#include "foundation/python/signal_check.hpp"
#include "foundation/python/text_argument.hpp"
#include "foundation/thread_exception_state.hpp"
#include "qel/formalism/operator_kinds.hpp"
#include "qel/formalism/planning/planning_task.hpp"

#include <nanobind/stl/string.h>
#include <nanobind/stl/string_view.h>
#include <nanobind/stl/vector.h>

namespace nb = nanobind;
using namespace qel;
using namespace qel::formalism;
using namespace qel::formalism::planning;
using zub::python::TextArgument;

namespace duvur
{
namespace
{
// Registers one enumeration from pairs of Python name and native value. E has to be written out at
// the call, because the compiler cannot deduce it from a nested braced list.
template<typename E>
void bind_kind(nb::module_& formalism, const char* name, std::initializer_list<std::pair<const char*, E>> values)
{
    // Plain enumerations: serialized by name, never as numbers.
    nb::enum_<E> kind(formalism, name);
    // The list is the whole of what Python knows of the enumeration: a native value without a pair
    // here has no member, and handing it to Python raises ValueError. A new enumerator therefore
    // needs a pair in the call below as well.
    for (const auto& [value_name, value] : values)
        kind.value(value_name, value);
    // The text of str() comes from the library's `to_string`, not from the member names registered
    // above, so renaming a member leaves it as it was.
    kind.def("__str__", [](E value) { return std::string(to_string(value)); });
}

// Binds what lifted and ground tasks have in common. The class object is returned so that a caller
// can chain further methods onto it, as the lifted task does with its two readers.
template<typename T>
nb::class_<PlanningTask<T>> bind_planning_task(nb::module_& m, const char* name)
{
    // The path goes through `decoded_path` because it is kept as raw bytes that need not be valid
    // UTF-8: under a UTF-8 file system encoding the byte 0xFF becomes the surrogate U+DCFF instead
    // of an error. In `keep_alive<0, 1>`, 0 is the returned record and 1 the task, so the record
    // may outlive the caller's last reference to the task.
    return nb::class_<PlanningTask<T>>(m, name)
        .def_prop_ro("name", &PlanningTask<T>::get_name)
        .def_prop_ro("path", [](const PlanningTask<T>& task) { return decoded_path(task.get_path()); }, "The path the task was read from, as os.fsdecode gives it; \"\" for a text.")
        .def_prop_ro("domain", &PlanningTask<T>::get_domain)
        .def("get_objects", &PlanningTask<T>::get_objects, "Object names by number: the domain's constants first.")
        .def("get_task", &PlanningTask<T>::get_task, nb::keep_alive<0, 1>(), "The task record, viewed through the task's layer.")
        .def("__repr__", [](const PlanningTask<T>& task) { return "PlanningTask(name=" + task.get_name() + ")"; });
}
}

// The enumerations go into the `formalism` submodule, the domain and task classes and `ground`
// into the module `m` itself.
void bind_formalism(nb::module_& m, nb::module_& formalism)
{
    // The Python names repeat the native enumerators letter for letter.
    bind_kind<BooleanOperatorKind>(formalism, "BooleanOperatorKind",
                                   { { "EQUAL", BooleanOperatorKind::EQUAL },
                                     { "NOT_EQUAL", BooleanOperatorKind::NOT_EQUAL },
                                     { "LESS_EQUAL", BooleanOperatorKind::LESS_EQUAL },
                                     { "LESS", BooleanOperatorKind::LESS },
                                     { "GREATER_EQUAL", BooleanOperatorKind::GREATER_EQUAL },
                                     { "GREATER", BooleanOperatorKind::GREATER } });
    bind_kind<ArithmeticOperatorKind>(formalism, "ArithmeticOperatorKind",
                                      { { "ADD", ArithmeticOperatorKind::ADD },
                                        { "SUB", ArithmeticOperatorKind::SUB },
                                        { "MUL", ArithmeticOperatorKind::MUL },
                                        { "DIV", ArithmeticOperatorKind::DIV } });
    bind_kind<NumericEffectOperatorKind>(formalism, "NumericEffectOperatorKind",
                                         { { "ASSIGN", NumericEffectOperatorKind::ASSIGN },
                                           { "INCREASE", NumericEffectOperatorKind::INCREASE },
                                           { "DECREASE", NumericEffectOperatorKind::DECREASE },
                                           { "SCALE_UP", NumericEffectOperatorKind::SCALE_UP },
                                           { "SCALE_DOWN", NumericEffectOperatorKind::SCALE_DOWN } });
    bind_kind<OptimizationDirection>(formalism, "OptimizationDirection",
                                     { { "MINIMIZE", OptimizationDirection::MINIMIZE }, { "MAXIMIZE", OptimizationDirection::MAXIMIZE } });

    // `from_file_content` is passed as the parser itself: `FilePath::read` calls it with the
    // file's content and the path's bytes, in that order, once the interpreter lock is held again.
    // `from_text` takes the same kind of pair, with `source` in the place of the path. The record
    // of `get_domain` keeps the domain alive just as `get_task` does for a task.
    nb::class_<PlanningDomain>(m, "PlanningDomain")
        .def_static("from_file", [](const FilePath& path) { return path.read(&PlanningDomain::from_file_content); }, nb::arg("path"),
                    nb::call_guard<zub::ThreadExceptionState>(),
                    "Reads a PDDL domain file, given as open() takes a path: a str, bytes or an os.PathLike such as pathlib.Path; "
                    "malformed input raises ValueError, an unreadable file the OSError of its cause with the path as given (bytes for bytes) as "
                    "its filename, as open() does. A pipe or FIFO is read as open() reads it: other threads run while its bytes are awaited, and a "
                    "signal handler that runs meanwhile passes on its exception (KeyboardInterrupt for Ctrl-C).")
        .def_static("from_text", [](const TextArgument& text, const TextArgument& source) { return PlanningDomain::from_text(text.utf8(), source.utf8()); },
                    nb::arg("text"), nb::arg("source") = "<domain text>", nb::call_guard<zub::ThreadExceptionState>(),
                    "Reads a PDDL domain from text; `source` names it in error messages. A text without a UTF-8 form raises "
                    "UnicodeEncodeError.")
        .def_prop_ro("name", &PlanningDomain::get_name)
        .def_prop_ro("path", [](const PlanningDomain& domain) { return decoded_path(domain.get_path()); }, "The path the domain was read from, as os.fsdecode gives it; \"\" for a text.")
        .def("get_constants", &PlanningDomain::get_constants)
        .def("get_domain", &PlanningDomain::get_domain, nb::keep_alive<0, 1>(), "The domain record, viewed through this value's layer.")
        .def("__repr__", [](const PlanningDomain& domain) { return "PlanningDomain(name=" + domain.get_name() + ")"; });

    // `FilePath::read` passes two arguments, but a problem also needs its domain, so a lambda adds
    // it. Capturing by reference is sound because `read` calls the lambda before it returns and
    // keeps nothing of it.
    bind_planning_task<LiftedTag>(m, "LiftedPlanningTask")
        .def_static("from_file",
                    [](const PlanningDomain& domain, const FilePath& path)
                    { return path.read([&](const std::string& content, const std::string& bytes) { return parse_task_file_content(domain, content, bytes); }); },
                    nb::arg("domain"), nb::arg("path"), nb::call_guard<zub::ThreadExceptionState>(),
                    "Reads a PDDL problem file of the domain, given as open() takes a path: a str, bytes or an os.PathLike such as "
                    "pathlib.Path; errors as PlanningDomain.from_file.")
        .def_static("from_text",
                    [](const PlanningDomain& domain, const TextArgument& text, const TextArgument& source) { return parse_task_text(domain, text.utf8(), source.utf8()); },
                    nb::arg("domain"), nb::arg("text"), nb::arg("source") = "<problem text>", nb::call_guard<zub::ThreadExceptionState>(),
                    "Reads a PDDL problem of the domain from text.");
    // No reader is chained here: in these bindings a ground task comes from `ground` below, whose
    // result needs this class to be converted.
    bind_planning_task<GroundTag>(m, "GroundPlanningTask");
    // `signal_check()` is made anew for each call and handed to the library's `ground`, which is
    // how a signal handler's exception can end a long grounding.
    m.def("ground", [](const PlanningTask<LiftedTag>& task) { return ground(task, zub::python::signal_check()); }, nb::arg("task"),
          nb::call_guard<zub::ThreadExceptionState>(),
          "Instantiates the reachable actions and axioms of a lifted task and returns the ground task; grounding the same task again "
          "returns at once. There is no time bound. The call holds the interpreter lock and runs Python's signal handlers about every "
          "0.1 s, so that Ctrl-C raises KeyboardInterrupt, and a handler's exception passes on unchanged, within about 0.1 s (0.15 s at "
          "most on a task of a million actions), the result lost. The task is then left ungrounded and whole: it may keep actions and "
          "atoms that the grounding made, as a lifted search does, and grounding it again gives what grounding a fresh task gives. A "
          "handler may use the same task meanwhile: ground it, read it, search it. Steps that run to their end: making one action or "
          "axiom with all its effects, and entering a batch of them (about 10 ms of work) in the task's records, so that the task's "
          "tables and records stay whole; sizing those tables once for what the grounding will add; and making the ground task's "
          "record at the end, so that a ground task is seen whole or not at all.");
}
}
