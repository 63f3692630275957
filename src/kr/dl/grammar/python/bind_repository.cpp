#include "kr/dl/grammar/python/bindings.hpp"
#include "kr/dl/grammar/repository.hpp"
#include "kr/dl/python/constructor_repository_binder.hpp"

namespace talvo::python
{

// `ConstructorRepository` with `clear` and `get_index`, then
// `ConstructorRepositoryFactory` with `__init__` and `create`.
void bind_grammar_repository(nb::module_& m)
{
    using kr::BaseFamilyTag;
    kr::dl::python::bind_planning_domain_repository_classes<kr::dl::grammar::FamilyTag<BaseFamilyTag>,
                                                            kr::dl::grammar::BasicConstructorRepositoryFactory<BaseFamilyTag>>(m);
}

}
