#include "kr/dl/python/category_binder.hpp"
#include "kr/dl/semantics/evaluate.hpp"
#include "kr/dl/semantics/python/bindings.hpp"

namespace talvo::python
{

namespace
{
using kr::BaseFamilyTag;

constexpr const char* evaluation_doc =
    "The denotation of this constructor on the context's state, interned in the context's denotation repository "
    "(equal denotations share one record); it keeps the context alive. Objects are the domain's constants and the "
    "task's objects; an object that a constructor or an atom names beyond them is no object of the state's task and "
    "is ignored. One evaluation at a time per builder and per denotation repository.";

/// `evaluate(context)` of a Base category view on a context of state tag T:
/// the interned denotation, which keeps the context (and through it the
/// builder and the denotation repository) alive.
template<typename T, typename Class>
void bind_plain_evaluation(Class& cls)
{
    cls.def(
        "evaluate",
        [](const typename Class::Type& constructor, const kr::dl::semantics::EvaluationContext<BaseFamilyTag, T>& context)
        { return kr::dl::semantics::evaluate(constructor, context); },
        nb::arg("context"),
        nb::keep_alive<0, 2>(),
        evaluation_doc);
}

/// The evaluation overloads of the Base category views, in the order ground,
/// lifted.
struct EvaluationSteps
{
    template<typename C, typename Class>
    void operator()(Class& cls) const
    {
        bind_plain_evaluation<qel::GroundTag>(cls);
        bind_plain_evaluation<qel::LiftedTag>(cls);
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
    kr::dl::python::bind_category_views<BaseFamilyTag>(m, EvaluationSteps {});
}

}
