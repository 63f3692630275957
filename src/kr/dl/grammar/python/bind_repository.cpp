#include "kr/dl/grammar/python/bindings.hpp"
#include "kr/dl/grammar/repository.hpp"
#include "kr/dl/python/constructor_repository_binder.hpp"
#include "qel/formalism/planning/planning_domain.hpp"

namespace talvo::python
{

// `ConstructorRepository` with `clear` and `get_index`, then
// `ConstructorRepositoryFactory` with `__init__` and `create`.
void bind_grammar_repository(nb::module_& m)
{
    using kr::BaseFamilyTag;
    using Family = kr::dl::grammar::FamilyTag<BaseFamilyTag>;
    using Factory = kr::dl::grammar::BasicConstructorRepositoryFactory<BaseFamilyTag>;

    nb::class_<kr::dl::grammar::BasicConstructorRepository<BaseFamilyTag>> repository(m, "ConstructorRepository");
    kr::dl::python::bind_constructor_repository_methods(repository);
    kr::dl::python::bind_constructor_repository_factory<Family, Factory>(m).def(
        "create",
        [](Factory& factory, const qel::formalism::planning::PlanningDomain& planning_domain) { return factory.create(planning_domain.get_repository()); },
        nb::arg("planning_domain"));
}

}
