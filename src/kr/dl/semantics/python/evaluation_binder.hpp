#pragma once

// The Python side of plain evaluation, written once for every family: the
// evaluation context classes and the `evaluate` overloads of the category
// views.

#include "foundation/thread_exception_state.hpp"
#include "kr/dl/semantics/evaluate.hpp"

#include <nanobind/nanobind.h>

#include <new>

namespace talvo::python
{
namespace nb = nanobind;

/// The docstring of `evaluate(context)` for families whose contexts hold a
/// state only (Base, Uns).
inline constexpr const char* plain_evaluation_doc =
    "The denotation of this constructor on the context's state, interned in the context's denotation repository "
    "(equal denotations share one record); it keeps the context alive. Objects are the domain's constants and the "
    "task's objects; an object that a constructor or an atom names beyond them is no object of the state's task: it "
    "is in no denotation, so a role-fillers concept that lists it is empty. A constructor that names an object that "
    "no layer of its constructor repository's planning domain holds raises IndexError. A concept denotation iterates "
    "over objects of the state's task and a role denotation over pairs of them; once the denotation repository has "
    "served the states of several tasks, iterating raises ValueError at a member that is no constant of the domain. "
    "One evaluation at a time per builder and per denotation repository; RuntimeError while a task context's "
    "module-program search evaluates with them.";

/// `evaluate(context)` of a category view of family F on a context of state
/// tag T: the interned denotation, which keeps the context (and through it
/// the builder and the denotation repository) alive; refused while a running
/// search writes either (`require_unused_by_search`).
template<typename F, typename T, typename Class>
void bind_plain_evaluation(Class& cls, const char* doc)
{
    cls.def(
        "evaluate",
        [](const typename Class::Type& constructor, const kr::dl::semantics::EvaluationContext<F, T>& context)
        {
            context.require_unused_by_search();
            return kr::dl::semantics::evaluate(constructor, context);
        },
        nb::arg("context"),
        nb::keep_alive<0, 2>(),
        nb::call_guard<zub::ThreadExceptionState>(),
        doc);
}

/// The view step of the category binder that adds the evaluation overloads
/// of family F, in the order ground, lifted, with the docstring `doc`.
template<typename F>
struct EvaluationSteps
{
    const char* doc = plain_evaluation_doc;

    template<typename C, typename Class>
    void operator()(Class& cls) const
    {
        bind_plain_evaluation<F, qel::GroundTag>(cls, doc);
        bind_plain_evaluation<F, qel::LiftedTag>(cls, doc);
    }
};

/// The class of family F's evaluation context on states of tag T: made from a
/// state (copied), a builder and a denotation repository, which it keeps
/// alive, unless a running search writes the builder or the repository
/// (`require_unused_by_search`); `get_state` returns a copy of the state that keeps
/// the context alive.
template<typename F, typename T>
void bind_evaluation_context(nb::module_& m, const char* name)
{
    using Context = kr::dl::semantics::EvaluationContext<F, T>;
    nb::class_<Context>(m, name)
        .def(
            "__init__",
            [](Context* self, const kr::dl::semantics::StateView<T>& state, kr::dl::semantics::Builder& builder, kr::dl::semantics::DenotationRepository& denotation_repository)
            {
                kr::dl::semantics::require_unused_by_search(builder, denotation_repository);
                new (self) Context(state, builder, denotation_repository);
            },
            nb::arg("state"),
             nb::arg("builder"),
             nb::arg("denotation_repository"),
             nb::keep_alive<1, 3>(),
             nb::keep_alive<1, 4>())
        .def("get_state", [](const Context& context) { return context.get_state(); }, nb::keep_alive<0, 1>());
}

/// GroundEvaluationContext, then LiftedEvaluationContext: family F's
/// evaluation context classes, as every family's `semantics` module lists
/// them.
template<typename F>
void bind_evaluation_contexts(nb::module_& m)
{
    bind_evaluation_context<F, qel::GroundTag>(m, "GroundEvaluationContext");
    bind_evaluation_context<F, qel::LiftedTag>(m, "LiftedEvaluationContext");
}

}
