/*
 * Adds methods to the repository class it is given and makes the factory class in `m`, both for
 * `kr::ExtFamilyTag`.
 */
#include "kr/ps/ext/python/bindings.hpp"
#include "kr/ps/python/repository_binder.hpp"

namespace talvo::python
{

/// `Repository.clear`, `get_index`, `get_dl_repository`, then the class
/// `RepositoryFactory`.
void bind_ext_repository(nb::module_& m, ExtPolicyRepositoryClass& repository)
{
    kr::ps::python::bind_repository_methods(repository);
    kr::ps::python::bind_repository_factory<kr::ExtFamilyTag>(m);
}

}
