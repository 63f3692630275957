#pragma once

// `GroundSuccessorExpander` and `LiftedSuccessorExpander`, written once over
// the state tag; bind_successor_expander_ground.cpp and
// bind_successor_expander_lifted.cpp instance it.
//
// The task context arrives through nanobind's `std::shared_ptr` caster,
// which accepts only the tag's class: a shared handle that owns a new
// reference to the Python object and whose deleter, when the runtime is
// still alive, takes the interpreter lock to drop it. So the expander, and
// every copy of it, keeps the Python task context alive and may be released
// on any thread; the search entries take the task context the same way.
// Everything the methods return keeps the expander alive: steps and
// execution states view the task context's execution repository, rules and
// programs the program's policy repository, labeled nodes the task's
// formalism layer; the expander keeps its program's Python object alive for
// the same reason.

#include "datasets/python/tag_names.hpp"
#include "foundation/python/moved_list_caster.hpp"
#include "foundation/thread_exception_state.hpp"
#include "kr/ps/ext/execution/successor_expander.hpp"
#include "kr/ps/ext/python/bindings.hpp"
#include "kr/ps/ext/python/call_depth_text.hpp"
#include "kr/search_guard.hpp"

#include <nanobind/stl/optional.h>
#include <nanobind/stl/shared_ptr.h>

#include <memory>
#include <new>
#include <optional>
#include <utility>

namespace talvo::python::successor_expander
{

template<typename T>
using Expander = kr::ps::ext::SuccessorExpander<T>;
template<typename T>
using ExecutionState = kr::ps::ext::ExecutionStateView<T>;

/// The expander, once no search runs on its task context (every method
/// registers planning states or interns execution records into it) and its
/// program is still in its repository (`std::out_of_range` "The successor
/// expander's program was made before its repository was last cleared.").
template<typename T>
Expander<T>& usable(Expander<T>& self)
{
    kr::require_search_context_free(kr::search_context_key(*self.get_task_context()->execution_repository));
    self.get_program().require_current_held("The successor expander's program");
    return self;
}

/// The list methods: a new list whose elements each keep the expander alive.
template<typename T, auto Method>
auto moved_list(Expander<T>& self, const ExecutionState<T>& state)
{
    return MovedList<typename decltype((self.*Method)(state))::value_type> { (usable(self).*Method)(state) };
}

template<typename T>
void bind(nb::module_& m)
{
    using E = Expander<T>;
    const auto class_doc = with_call_depth_limit(
        tagged_text<T>("Steps a ModuleProgram on the task of a {0}TaskContext: initial_state(), then from each execution state the "
                       "load, choose and control steps of an internal state, or the labeled successors of an external one with "
                       "matching_rule and apply. A call stack holds at most "),
        " frames: a call from a frame whose stack holds as many is not made, and its step (control_steps, apply) has status "
        "\"out_of_states\" and stays at the calling state.");
    nb::class_<E> cls(m, tagged_name<T>("SuccessorExpander").c_str(), class_doc.c_str(), nb::is_weak_referenceable());
    cls.def(
        "__init__",
        [](E* self, std::shared_ptr<kr::TaskContext<T>> task_context, kr::ps::ext::ExtPolicyView<kr::ps::ext::ModuleProgram> program)
        {
            kr::require_search_context_free(kr::search_context_key(*task_context->execution_repository));
            program.require_current();
            new (self) E(std::move(task_context), program);
        },
        nb::arg("task_context"),
        nb::arg("program"),
        nb::keep_alive<1, 3>());
    cls.def("initial_state", [](E& self) { return usable(self).initial_state(); }, nb::keep_alive<0, 1>());
    cls.def("labeled_successors", &moved_list<T, &E::labeled_successors>, nb::arg("state"), nb::call_guard<zub::ThreadExceptionState>());
    cls.def("load_steps", &moved_list<T, &E::load_steps>, nb::arg("state"));
    cls.def("choose_steps", &moved_list<T, &E::choose_steps>, nb::arg("state"));
    const auto control_doc = with_call_depth_limit(
        "The return to the caller from a memory state without rules (\"restored_caller\", or \"success\" or \"failure\" of the "
        "entry module by the goal), else one step per enabled call rule (\"applied\", \"malformed_call\", or \"out_of_states\" "
        "from a frame whose call stack holds ",
        " frames), or \"no_applicable_action\" when no rule leads on.");
    cls.def("control_steps", &moved_list<T, &E::control_steps>, nb::arg("state"), control_doc.c_str());
    cls.def(
        "matching_rule",
        [](E& self, const ExecutionState<T>& state, const kr::ps::ext::ActionView& action, kr::ps::ext::StateView<T> target_state)
        { return usable(self).matching_rule(state, action, std::move(target_state)); },
        nb::arg("state"),
        nb::arg("action"),
        nb::arg("target_state"),
        nb::keep_alive<0, 1>());
    cls.def(
        "apply",
        [](E& self,
           const ExecutionState<T>& state,
           const kr::ps::ext::RuleVariantView& rule,
           std::optional<kr::ps::ext::ActionView> action,
           std::optional<kr::ps::ext::StateView<T>> target_state) { return usable(self).apply(state, rule, std::move(action), std::move(target_state)); },
        nb::arg("state"),
        nb::arg("rule"),
        nb::arg("action").none() = nb::none(),
        nb::arg("target_state").none() = nb::none(),
        nb::keep_alive<0, 1>(),
        "The step that rule takes from state: over the transition by action to target_state for a sketch or do rule, without "
        "them for a load, choose or call rule (a call as control_steps gives it); None when the rule is not enabled there or "
        "the transition does not fit it.");
}

}
