#include "kr/dl/python/category_binder.hpp"
#include "kr/dl/semantics/python/evaluation_binder.hpp"
#include "kr/dl/semantics/python/bindings.hpp"

namespace talvo::python
{

// ConceptIndex to NumericalIndex, ConceptData to NumericalData, then Concept,
// Role, Boolean and Numerical, each with its `evaluate` overloads and followed
// by its `syntactic_complexity` overload.
void bind_base_categories(nb::module_& m)
{
    using kr::BaseFamilyTag;
    kr::dl::python::bind_category_indices<BaseFamilyTag>(m, "Index");
    kr::dl::python::bind_category_data<BaseFamilyTag>(m);
    kr::dl::python::bind_category_views<BaseFamilyTag>(m, kr::dl::python::EvaluationSteps<BaseFamilyTag> {});
}

}
