#include "kr/dl/ext/evaluation/evaluate.hpp"
#include "kr/dl/python/category_binder.hpp"
#include "kr/dl/semantics/python/bindings.hpp"

namespace talvo::python
{

namespace
{
using kr::ExtFamilyTag;

constexpr const char* evaluation_doc =
    "The denotation of this constructor on the context's state, interned in the context's denotation repository "
    "(equal denotations share one record); it keeps the context alive. Register kinds read the context's register "
    "slots and argument kinds its call arguments: a context made in Python has every register empty and no argument, "
    "so a register kind gives the empty denotation and an argument kind raises IndexError. Objects are the domain's "
    "constants and the task's objects; an object that a constructor, an atom or a register names beyond them is no "
    "object of the state's task and is ignored. One evaluation at a time per builder and per denotation repository.";

/// `evaluate(context)` of an Ext category view on an Ext context of state
/// tag T: the interned denotation, which keeps the context (and through it
/// the builder and the denotation repository) alive.
template<typename T, typename Class>
void bind_ext_evaluation(Class& cls)
{
    cls.def(
        "evaluate",
        [](const typename Class::Type& constructor, const kr::dl::semantics::EvaluationContext<ExtFamilyTag, T>& context)
        { return kr::dl::semantics::evaluate(constructor, context); },
        nb::arg("context"),
        nb::keep_alive<0, 2>(),
        evaluation_doc);
}

/// The evaluation overloads of the Ext category views, ground then lifted.
struct EvaluationSteps
{
    template<typename C, typename Class>
    void operator()(Class& cls) const
    {
        bind_ext_evaluation<qel::GroundTag>(cls);
        bind_ext_evaluation<qel::LiftedTag>(cls);
    }
};
}

// ConceptData to NumericalData (their index classes are the constructor index
// classes of `kr.dl.ext`), then Concept, Role, Boolean and Numerical, each
// with its `evaluate` overloads and followed by its `syntactic_complexity`
// overload.
void bind_ext_categories(nb::module_& m)
{
    kr::dl::python::bind_category_data<ExtFamilyTag>(m);
    kr::dl::python::bind_category_views<ExtFamilyTag>(m, EvaluationSteps {});
}

}
