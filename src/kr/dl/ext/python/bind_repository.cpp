#include "kr/dl/ext/python/bindings.hpp"
#include "kr/dl/python/constructor_repository_binder.hpp"

namespace talvo::python
{

// `clear` and `get_index` of the Ext `ConstructorRepository`, then
// `ConstructorRepositoryFactory` with `create` from a planning domain, a ground
// task or a lifted task, tried in that order.
void bind_ext_constructor_repository(nb::module_& m, nb::handle repository_class)
{
    using kr::ExtFamilyTag;
    auto repository = nb::borrow<nb::class_<kr::dl::BasicConstructorRepository<ExtFamilyTag>>>(repository_class);
    kr::dl::python::bind_constructor_repository_methods(repository);
    kr::dl::python::bind_domain_and_task_repository_factory<ExtFamilyTag>(m);
}

}
