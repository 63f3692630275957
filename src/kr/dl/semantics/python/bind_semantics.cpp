#include "kr/dl/python/constructor_repository_binder.hpp"
#include "kr/dl/semantics/builder.hpp"
#include "kr/dl/semantics/denotation_repository.hpp"
#include "kr/dl/semantics/python/bindings.hpp"
#include "qel/formalism/planning/planning_domain.hpp"

// Filled as the subsystem is built.
namespace talvo::python
{

void bind_base_denotations(nb::module_&) {}

// Builder, DenotationCaches, DenotationRepository, DenotationRepositoryFactory,
// the evaluation contexts and the constructor repository with its factory, in
// this order.
void bind_base_repositories(nb::module_& m)
{
    using namespace kr::dl::semantics;

    nb::class_<Builder>(m, "Builder").def(nb::init<>());
    nb::class_<DenotationRepository>(m, "DenotationRepository").def("get_index", &DenotationRepository::get_index);

    using kr::BaseFamilyTag;
    nb::class_<kr::dl::BasicConstructorRepository<BaseFamilyTag>> repository(m, "ConstructorRepository");
    kr::dl::python::bind_constructor_repository_methods(repository);
    kr::dl::python::bind_constructor_repository_factory<BaseFamilyTag>(m).def(
        "create",
        [](kr::dl::BasicConstructorRepositoryFactory<BaseFamilyTag>& factory, const qel::formalism::planning::PlanningDomain& planning_domain)
        { return factory.create(planning_domain.get_repository()); },
        nb::arg("planning_domain"));
}

void bind_ext_repository(nb::module_&, nb::handle) {}

void bind_ext_categories(nb::module_&) {}

void bind_ext_evaluation_contexts(nb::module_&) {}

}
