#include "kr/dl/python/constructor_repository_binder.hpp"
#include "kr/dl/uns/python/bindings.hpp"
#include "kr/dl/uns/syntax_check.hpp"
#include "qel/formalism/planning/planning_domain.hpp"
#include "qel/planning/task.hpp"

#include <nanobind/stl/string.h>

#include <string>

namespace talvo::python
{

namespace
{
using kr::UnsFamilyTag;
using Factory = kr::dl::BasicConstructorRepositoryFactory<UnsFamilyTag>;

template<typename T>
std::shared_ptr<kr::dl::BasicConstructorRepository<UnsFamilyTag>> create_for_task(Factory& factory, const qel::planning::Task<T>& task)
{
    return factory.create(task.get_repository());
}
}

// `parse_boolean`, then `parse_numerical`.
void bind_uns_syntax_checks(nb::module_& m)
{
    m.def(
        "parse_boolean",
        [](const std::string& description) { kr::dl::grammar::parser::parse_boolean_ast<UnsFamilyTag>(description); },
        nb::arg("description"),
        "Checks that `description` is one Uns boolean constructor; returns None or raises the `kr` exception of "
        "the first error. No domain is at hand, so predicate and object names are not checked.");
    m.def(
        "parse_numerical",
        [](const std::string& description) { kr::dl::grammar::parser::parse_numerical_ast<UnsFamilyTag>(description); },
        nb::arg("description"),
        "Checks that `description` is one Uns numerical constructor; returns None or raises the `kr` exception of "
        "the first error. No domain is at hand, so predicate and object names are not checked.");
}

// `ConstructorRepository` with `clear` and `get_index`, then
// `ConstructorRepositoryFactory` with `__init__` and the `create` overloads
// for a planning domain, a ground task and a lifted task.
void bind_uns_repository(nb::module_& m)
{
    nb::class_<kr::dl::BasicConstructorRepository<UnsFamilyTag>> repository(m, "ConstructorRepository");
    kr::dl::python::bind_constructor_repository_methods(repository);
    kr::dl::python::bind_constructor_repository_factory<UnsFamilyTag>(m)
        .def(
            "create",
            [](Factory& factory, const qel::formalism::planning::PlanningDomain& planning_domain) { return factory.create(planning_domain.get_repository()); },
            nb::arg("planning_domain"))
        .def("create", &create_for_task<qel::GroundTag>, nb::arg("ground_task"))
        .def("create", &create_for_task<qel::LiftedTag>, nb::arg("lifted_task"));
}

}
