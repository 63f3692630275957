#include "kr/dl/python/category_binder.hpp"
#include "kr/dl/semantics/python/evaluation_binder.hpp"
#include "kr/dl/uns/evaluation/evaluate.hpp"
#include "kr/dl/uns/python/bindings.hpp"

namespace talvo::python
{

// ConceptConstructorIndex to NumericalConstructorIndex, in `kr.dl.uns`.
void bind_uns_constructor_indices(nb::module_& m)
{
    kr::dl::python::bind_category_indices<kr::UnsFamilyTag>(m, "ConstructorIndex");
}

// ConceptData to NumericalData, then Concept, Role, Boolean and Numerical,
// each with its `evaluate` overloads and followed by its
// `syntactic_complexity` overload.
void bind_uns_categories(nb::module_& m)
{
    kr::dl::python::bind_category_data<kr::UnsFamilyTag>(m);
    kr::dl::python::bind_category_views<kr::UnsFamilyTag>(m, EvaluationSteps<kr::UnsFamilyTag> {});
}

}
