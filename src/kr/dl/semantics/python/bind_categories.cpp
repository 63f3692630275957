#include "kr/dl/python/category_binder.hpp"
#include "kr/dl/semantics/python/evaluation_binder.hpp"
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
}

// ConceptIndex to NumericalIndex, ConceptData to NumericalData, then Concept,
// Role, Boolean and Numerical, each with its `evaluate` overloads and followed
// by its `syntactic_complexity` overload.
void bind_base_categories(nb::module_& m)
{
    kr::dl::python::bind_category_indices<BaseFamilyTag>(m, "Index");
    kr::dl::python::bind_category_data<BaseFamilyTag>(m);
    kr::dl::python::bind_category_views<BaseFamilyTag>(m, EvaluationSteps<BaseFamilyTag> { evaluation_doc });
}

}
