#pragma once

#include "kr/ps/transition_context.hpp"

#include <nanobind/nanobind.h>

#include <new>

namespace talvo::kr::ps::python
{
namespace nb = nanobind;

/// The class of family F's transition context on states of tag T: made from
/// a source and a target state (copied), a builder and a denotation
/// repository, which it keeps alive, unless a running search writes the
/// builder or the repository (`require_unused_by_search`); `get_source_state` and
/// `get_target_state` return new copies of the states that keep the context
/// alive. Nothing else: no text, comparison or hash.
template<typename F, typename T>
void bind_transition_context(nb::module_& m, const char* name)
{
    using Context = dl::EvaluationContext<F, T>;
    using State = kr::dl::semantics::StateView<T>;
    nb::class_<Context>(m, name)
        .def(
            "__init__",
            [](Context* self, const State& source_state, const State& target_state, kr::dl::semantics::Builder& builder, kr::dl::semantics::DenotationRepository& denotation_repository)
            {
                kr::dl::semantics::require_unused_by_search(builder, denotation_repository);
                new (self) Context(source_state, target_state, builder, denotation_repository);
            },
            nb::arg("source_state"),
            nb::arg("target_state"),
            nb::arg("builder"),
            nb::arg("denotation_repository"),
            nb::keep_alive<1, 4>(),
            nb::keep_alive<1, 5>())
        .def("get_source_state", [](const Context& context) { return context.get_source_state(); }, nb::keep_alive<0, 1>())
        .def("get_target_state", [](const Context& context) { return context.get_target_state(); }, nb::keep_alive<0, 1>());
}

}
