#pragma once

#include "kr/dl/semantics/evaluate.hpp"

#include <nanobind/nanobind.h>

namespace talvo::python
{
namespace nb = nanobind;

/// `evaluate(context)` of a category view of family F on a context of state
/// tag T: the interned denotation, which keeps the context (and through it
/// the builder and the denotation repository) alive.
template<typename F, typename T, typename Class>
void bind_plain_evaluation(Class& cls, const char* doc)
{
    cls.def(
        "evaluate",
        [](const typename Class::Type& constructor, const kr::dl::semantics::EvaluationContext<F, T>& context)
        { return kr::dl::semantics::evaluate(constructor, context); },
        nb::arg("context"),
        nb::keep_alive<0, 2>(),
        doc);
}

/// The view step of the category binder that adds the evaluation overloads
/// of family F, in the order ground, lifted, with the docstring `doc`.
template<typename F>
struct EvaluationSteps
{
    const char* doc;

    template<typename C, typename Class>
    void operator()(Class& cls) const
    {
        bind_plain_evaluation<F, qel::GroundTag>(cls, doc);
        bind_plain_evaluation<F, qel::LiftedTag>(cls, doc);
    }
};

}
