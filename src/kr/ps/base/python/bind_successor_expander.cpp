#include "foundation/hash.hpp"
#include "foundation/python/class_recipe.hpp"
#include "foundation/python/comparisons.hpp"
#include "foundation/thread_exception_state.hpp"
#include "kr/ps/base/python/bindings.hpp"
#include "kr/dl/semantics/evaluation_context.hpp"
#include "kr/ps/base/successor_expander.hpp"

#include <nanobind/stl/optional.h>
#include <nanobind/stl/vector.h>

#include <cstdint>
#include <typeinfo>

namespace talvo::python
{

namespace
{
using Context = kr::ps::base::EvaluationContext<qel::GroundTag>;
using Expander = kr::ps::base::SuccessorExpander<qel::GroundTag>;

std::uint64_t context_hash(const void* context) { return zub::Hash<Context> {}(*static_cast<const Context*>(context)); }

/// The expander, once its sketch is still in its repository
/// (`std::out_of_range` "The successor expander's sketch was made before its
/// repository was last cleared.").
Expander& current(Expander& self)
{
    self.get_sketch().require_current_held("The successor expander's sketch");
    return self;
}

/// The expander, once it is `current` and no running search evaluates with
/// its task context's builder or denotation repository, which its rule
/// tests evaluate with (`std::runtime_error` "The task context is in use by
/// a running search.").
Expander& evaluating(Expander& self)
{
    const auto& task_context = current(self).get_task_context();
    kr::dl::semantics::require_unused_by_search(task_context.dl_builder, *task_context.dl_denotation_repository);
    return self;
}
}

void bind_successor_expander(nb::module_& m)
{
    // The expander's context at a state. Three unrelated classes share the
    // name: this one, the transition context `dl.GroundEvaluationContext` of
    // the rule tests, and the planning library's `duvur.ExecutionContext`.
    // Made by `context_at` only; no text form.
    nb::class_<Context> context(m, "ExecutionContext");
    context.def_prop_ro("state", [](const Context& self) -> const kr::ps::base::StateView<qel::GroundTag>& { return self.state(); }, nb::rv_policy::reference_internal);
    zub::python::bind_comparisons(context);
    zub::python::bind_hash_method(context, typeid(Context), &context_hash);

    // The expander refers to the task context's native object and views the
    // sketch's repository: it keeps both Python arguments alive. A sketch made
    // before its repository's last clear is refused, by the constructor and
    // by every method.
    nb::class_<Expander>(m, "SuccessorExpander")
        .def(
            "__init__",
            [](Expander* self, kr::TaskContext<qel::GroundTag>& task_context, kr::ps::base::SketchView sketch)
            {
                sketch.require_current();
                new (self) Expander(task_context, sketch);
            },
            nb::arg("task_context"),
            nb::arg("sketch"),
            nb::keep_alive<1, 2>(),
            nb::keep_alive<1, 3>())
        .def("context_at", [](Expander& self, kr::ps::base::StateView<qel::GroundTag> state) { return current(self).context_at(std::move(state)); }, nb::arg("state"), nb::keep_alive<0, 1>())
        .def("labeled_successors", [](Expander& self, const Context& context) { return current(self).labeled_successors(context); }, nb::arg("context"), nb::call_guard<zub::ThreadExceptionState>())
        .def(
            "matching_rule",
            [](Expander& self, Context& context, const kr::ps::base::StateView<qel::GroundTag>& target_state) { return evaluating(self).matching_rule(context, target_state); },
            nb::arg("context"),
            nb::arg("target_state"),
            nb::keep_alive<0, 1>());
}

}
