#include "kr/dl/base/python/bindings.hpp"
#include "kr/dl/python/constructor_repository_binder.hpp"

namespace talvo::python
{

// `ConstructorRepository` with `clear` and `get_index`, then
// `ConstructorRepositoryFactory` with `__init__` and `create` from a planning
// domain: the last names of `kr.dl.base.semantics`.
void bind_base_constructor_repository(nb::module_& m)
{
    kr::dl::python::bind_planning_domain_repository_classes<kr::BaseFamilyTag>(m);
}

}
