#include "foundation/thread_exception_state.hpp"
#include "kr/dl/base/python/bindings.hpp"
#include "kr/dl/python/category_binder.hpp"
#include "kr/dl/semantics/cached_evaluation.hpp"
#include "kr/dl/semantics/python/evaluation_binder.hpp"

namespace talvo::python
{

namespace
{
using kr::BaseFamilyTag;

constexpr const char* cached_evaluation_doc =
    "The denotation of this constructor as the caches hold it; on a miss it is evaluated on the context's state (each "
    "child, at any depth, taken from the caches the same way), interned in the context's denotation repository and "
    "remembered. A hit returns the denotation stored when the entry was made, whatever the state of the context: clear "
    "the caches when the state changes. Caches used on a state of another object count raise ValueError. The result "
    "keeps the context and the caches alive; the caches keep this constructor and the context alive. RuntimeError "
    "while a task context's module-program search evaluates with the context's builder or denotation repository.";

/// `evaluate(context, denotation_caches)` of a Base category view on a
/// context of state tag T. The result keeps the context and the caches alive
/// (a hit lies in the denotation repository of an earlier context, which
/// only the caches keep alive); the caches keep the constructor and the
/// context alive, since their keys and values point into both.
template<typename T, typename Class>
void bind_cached_evaluation(Class& cls)
{
    cls.def(
        "evaluate",
        [](const typename Class::Type& constructor,
           const kr::dl::semantics::EvaluationContext<BaseFamilyTag, T>& context,
           kr::dl::semantics::DenotationCaches<BaseFamilyTag>& denotation_caches)
        {
            context.require_unused_by_search();
            return kr::dl::semantics::evaluate(constructor, context, denotation_caches);
        },
        nb::arg("context"),
        nb::arg("denotation_caches"),
        nb::keep_alive<0, 2>(),
        nb::keep_alive<3, 1>(),
        nb::keep_alive<3, 2>(),
        nb::keep_alive<0, 3>(),
        nb::call_guard<zub::ThreadExceptionState>(),
        cached_evaluation_doc);
}

/// The evaluation overloads of the Base category views, in the order ground,
/// lifted, ground with caches, lifted with caches.
struct BaseEvaluationSteps
{
    template<typename C, typename Class>
    void operator()(Class& cls) const
    {
        EvaluationSteps<BaseFamilyTag> {}.template operator()<C>(cls);
        bind_cached_evaluation<qel::GroundTag>(cls);
        bind_cached_evaluation<qel::LiftedTag>(cls);
    }
};
}

// ConceptIndex to NumericalIndex, ConceptData to NumericalData, then Concept,
// Role, Boolean and Numerical, each with its `evaluate` overloads and followed
// by its `syntactic_complexity` overload.
void bind_base_categories(nb::module_& m)
{
    kr::dl::python::bind_category_indices<BaseFamilyTag>(m, "Index");
    kr::dl::python::bind_category_data<BaseFamilyTag>(m);
    kr::dl::python::bind_category_views<BaseFamilyTag>(m, BaseEvaluationSteps {});
}

}
