#include "kr/dl/semantics/builder.hpp"
#include "kr/dl/semantics/denotation_repository.hpp"
#include "kr/dl/semantics/python/bindings.hpp"

// Filled as the subsystem is built.
namespace talvo::python
{

void bind_base_denotations(nb::module_&) {}

void bind_base_categories(nb::module_&) {}

// Builder, DenotationCaches, DenotationRepository, DenotationRepositoryFactory,
// the evaluation contexts and the constructor repository with its factory, in
// this order.
void bind_base_repositories(nb::module_& m)
{
    using namespace kr::dl::semantics;

    nb::class_<Builder>(m, "Builder").def(nb::init<>());
    nb::class_<DenotationRepository>(m, "DenotationRepository").def("get_index", &DenotationRepository::get_index);
}

void bind_ext_repository(nb::module_&, nb::handle) {}

void bind_ext_categories(nb::module_&) {}

void bind_ext_evaluation_contexts(nb::module_&) {}

}
