#include "kr/dl/python/constructor_repository_binder.hpp"
#include "kr/dl/semantics/builder.hpp"
#include "kr/dl/semantics/denotation_repository.hpp"
#include "kr/dl/semantics/python/bindings.hpp"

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
    kr::dl::python::bind_constructor_repository_factory<BaseFamilyTag>(m).def("create", &kr::dl::python::create_for_domain<BaseFamilyTag>,
                                                                              nb::arg("planning_domain"));
}

// `clear` and `get_index` of the Ext `ConstructorRepository`, then
// `ConstructorRepositoryFactory` with `create` from a planning domain, a ground
// task or a lifted task, tried in that order.
void bind_ext_repository(nb::module_& m, nb::handle repository_class)
{
    using kr::ExtFamilyTag;
    auto repository = nb::borrow<nb::class_<kr::dl::BasicConstructorRepository<ExtFamilyTag>>>(repository_class);
    kr::dl::python::bind_constructor_repository_methods(repository);
    kr::dl::python::bind_constructor_repository_factory<ExtFamilyTag>(m)
        .def("create", &kr::dl::python::create_for_domain<ExtFamilyTag>, nb::arg("planning_domain"))
        .def("create", &kr::dl::python::create_for_task<ExtFamilyTag, qel::GroundTag>, nb::arg("ground_task"))
        .def("create", &kr::dl::python::create_for_task<ExtFamilyTag, qel::LiftedTag>, nb::arg("lifted_task"));
}

void bind_ext_evaluation_contexts(nb::module_&) {}

}
