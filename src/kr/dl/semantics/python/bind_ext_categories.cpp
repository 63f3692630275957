#include "kr/dl/python/category_binder.hpp"
#include "kr/dl/semantics/python/bindings.hpp"

namespace talvo::python
{

// ConceptData to NumericalData (their index classes are the constructor index
// classes of `kr.dl.ext`), then Concept, Role, Boolean and Numerical, each
// followed by its `syntactic_complexity` overload.
void bind_ext_categories(nb::module_& m)
{
    kr::dl::python::bind_category_data<kr::ExtFamilyTag>(m);
    kr::dl::python::bind_category_views<kr::ExtFamilyTag>(m);
}

}
