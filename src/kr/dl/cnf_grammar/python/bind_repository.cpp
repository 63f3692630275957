#include "kr/dl/cnf_grammar/python/bindings.hpp"
#include "kr/dl/cnf_grammar/repository.hpp"
#include "kr/dl/python/constructor_repository_binder.hpp"

namespace talvo::python
{

// `ConstructorRepository` with `clear` and `get_index`, then
// `ConstructorRepositoryFactory` with `__init__` and `create`.
void bind_cnf_repository(nb::module_& m)
{
    using kr::BaseFamilyTag;
    kr::dl::python::bind_planning_domain_repository_classes<kr::dl::cnf_grammar::FamilyTag<BaseFamilyTag>,
                                                            kr::dl::cnf_grammar::BasicConstructorRepositoryFactory<BaseFamilyTag>>(m);
}

}
