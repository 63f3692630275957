#include "kr/dl/base/python/bindings.hpp"
#include "kr/dl/python/constructor_repository_binder.hpp"

namespace talvo::python
{

// `ConstructorRepository` with `clear` and `get_index`, then
// `ConstructorRepositoryFactory` with `__init__` and `create` from a planning
// domain: the last names of `kr.dl.base.semantics`.
void bind_base_constructor_repository(nb::module_& m)
{
    using kr::BaseFamilyTag;

    nb::class_<kr::dl::BasicConstructorRepository<BaseFamilyTag>> repository(m, "ConstructorRepository");
    kr::dl::python::bind_constructor_repository_methods(repository);
    kr::dl::python::bind_constructor_repository_factory<BaseFamilyTag>(m).def("create", &kr::dl::python::create_for_domain<BaseFamilyTag>,
                                                                              nb::arg("planning_domain"));
}

}
