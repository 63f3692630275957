#pragma once

// The evaluation context and environment classes of one tag, and the
// overloads of `evaluate_feature_denotation` and `evaluate` that the tag adds
// (ground first: its binder runs first). Every argument is taken without
// implicit conversion, so a context or environment of the other tag, or a
// class of the same name in another submodule, makes the overload decline.

#include "datasets/python/tag_names.hpp"
#include "foundation/thread_exception_state.hpp"
#include "foundation/python/unary_property.hpp"
#include "kr/ps/ext/execution/feature_evaluation.hpp"
#include "kr/ps/ext/python/bindings.hpp"
#include "kr/search_guard.hpp"

#include <nanobind/nanobind.h>

#include <new>
#include <type_traits>

namespace talvo::python
{

namespace execution_evaluation
{
using namespace kr::ps::ext;

/// Refuses to go on while a search runs on the task context of `repository`:
/// evaluation interns denotations and records into it with that task
/// context's builder (`ExecutionBuilder::is_builder_of`).
template<typename T>
void require_idle(const ExecutionRepository<T>& repository)
{
    kr::require_search_context_free(kr::search_context_key(repository));
}

/// The context, once no search runs on its task context (`require_idle`) and
/// its program is still in its repository (`std::out_of_range` "The
/// evaluation context's program was made before its repository was last
/// cleared.": its frame names that program's modules and memory states).
template<typename T>
const EvaluationContext<T>& usable(const EvaluationContext<T>& context)
{
    require_idle(context.get_repository());
    context.get_program().require_current_held("The evaluation context's program");
    return context;
}

/// The environment, once no running search evaluates with its task
/// context's builder or denotation repository.
template<typename T>
EvaluationEnvironment<T>& usable(EvaluationEnvironment<T>& environment)
{
    kr::dl::semantics::require_unused_by_search(environment.builder, environment.denotation_repository);
    return environment;
}

/// `evaluate_feature_denotation` for features of kind X, then `evaluate`
/// where the kind has a value: the result of the former keeps `environment`
/// (and through it the task context) alive.
template<typename X, typename T>
void bind_feature_functions(nb::module_& m)
{
    using Context = EvaluationContext<T>;
    using Environment = EvaluationEnvironment<T>;
    m.def(
        "evaluate_feature_denotation",
        [](const FeatureView<X>& feature, const Context& context, Environment& environment)
        { return evaluate_feature_denotation(feature, usable(context), usable(environment)); },
        nb::arg("feature").noconvert(),
        nb::arg("context").noconvert(),
        nb::arg("environment").noconvert(),
        nb::keep_alive<0, 3>(),
        nb::call_guard<zub::ThreadExceptionState>());
    if constexpr (std::is_same_v<X, kr::ps::dl::BooleanFeature> || std::is_same_v<X, kr::ps::dl::NumericalFeature>)
    {
        m.def(
            "evaluate",
            [](const FeatureView<X>& feature, const Context& context, Environment& environment) { return evaluate(feature, usable(context), usable(environment)); },
            nb::arg("feature").noconvert(),
            nb::arg("context").noconvert(),
            nb::arg("environment").noconvert(),
            nb::call_guard<zub::ThreadExceptionState>());
    }
}
}

/// "<Tag>EvaluationContext": made from an execution repository and the
/// builder of its task context (by reference; `std::invalid_argument` "EvaluationContext
/// requires the execution builder of its execution repository's task
/// context." for another), a program and an execution state (copied), keeping all
/// four alive; `state` reads a copy of the planning state (not tied to the
/// context) and replaces it; `program` and `intern(phase)` keep the context
/// alive. "<Tag>EvaluationEnvironment": made from a task context (by
/// reference) and a program, keeping both alive; nothing else. Every entry
/// is refused while a search runs on the task context or writes what the
/// entry would write (`require_idle`, `usable`).
template<typename T>
void bind_evaluation_context_and_environment(nb::module_& m)
{
    using namespace kr::ps::ext;
    using Context = EvaluationContext<T>;
    nb::class_<Context> context(m, tagged_name<T>("EvaluationContext").c_str());
    context.def(
        "__init__",
        [](Context* self, ExecutionRepository<T>& repository, ExecutionBuilder<T>& builder, const ExtPolicyView<ModuleProgram>& program, const ExecutionStateView<T>& state)
        {
            if (!builder.is_builder_of(repository))
            {
                throw_builder_of_another_task_context();
            }
            execution_evaluation::require_idle(repository);
            new (self) Context(repository, builder, program, state);
        },
        nb::arg("repository").noconvert(),
        nb::arg("builder").noconvert(),
        nb::arg("program").noconvert(),
        nb::arg("state").noconvert(),
        nb::keep_alive<1, 2>(),
        nb::keep_alive<1, 3>(),
        nb::keep_alive<1, 4>(),
        nb::keep_alive<1, 5>());
    context.def_prop_rw(
        "state",
        [](const Context& self) { return self.get_state(); },
        [](Context& self, const StateView<T>& state) { self.set_state(state); },
        nb::rv_policy::move);
    zub::python::bind_property_of<Context>(context, "program", [](const Context& self) { return self.get_program(); }, true);
    context.def(
        "intern",
        [](const Context& self, ExecutionPhase phase) { return execution_evaluation::usable(self).intern(phase); },
        nb::arg("phase").noconvert(),
        nb::keep_alive<0, 1>());

    nb::class_<EvaluationEnvironment<T>>(m, tagged_name<T>("EvaluationEnvironment").c_str())
        .def(
            "__init__",
            [](EvaluationEnvironment<T>* self, kr::TaskContext<T>& task_context, const ExtPolicyView<ModuleProgram>& program)
            {
                kr::dl::semantics::require_unused_by_search(task_context.dl_builder, *task_context.dl_denotation_repository);
                new (self) EvaluationEnvironment<T>(task_context, program);
            },
            nb::arg("task_context").noconvert(),
            nb::arg("program").noconvert(),
            nb::keep_alive<1, 2>(),
            nb::keep_alive<1, 3>());
}

/// The overloads of tag T: `evaluate_feature_denotation` of concept, role,
/// boolean and numerical features, `evaluate` of boolean and numerical ones.
template<typename T>
void bind_feature_evaluation(nb::module_& m)
{
    execution_evaluation::bind_feature_functions<kr::dl::ConceptTag, T>(m);
    execution_evaluation::bind_feature_functions<kr::dl::RoleTag, T>(m);
    execution_evaluation::bind_feature_functions<kr::ps::dl::BooleanFeature, T>(m);
    execution_evaluation::bind_feature_functions<kr::ps::dl::NumericalFeature, T>(m);
}

}
