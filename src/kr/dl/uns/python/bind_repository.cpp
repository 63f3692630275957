#include "kr/dl/python/constructor_repository_binder.hpp"
#include "kr/dl/uns/python/bindings.hpp"
#include "kr/dl/uns/syntax_check.hpp"

#include <nanobind/stl/string.h>

#include <string>

namespace talvo::python
{

// `parse_boolean`, then `parse_numerical`.
void bind_uns_syntax_checks(nb::module_& m)
{
    m.def(
        "parse_boolean",
        [](const std::string& description) { kr::dl::grammar::parser::parse_boolean_ast<kr::UnsFamilyTag>(description); },
        nb::arg("description"),
        "Checks that `description` is one Uns boolean constructor; returns None or raises the `kr` exception of "
        "the first error. No domain is at hand, so predicate and object names are not checked.");
    m.def(
        "parse_numerical",
        [](const std::string& description) { kr::dl::grammar::parser::parse_numerical_ast<kr::UnsFamilyTag>(description); },
        nb::arg("description"),
        "Checks that `description` is one Uns numerical constructor; returns None or raises the `kr` exception of "
        "the first error. No domain is at hand, so predicate and object names are not checked.");
}

// `ConstructorRepository` with `clear` and `get_index`, then
// `ConstructorRepositoryFactory` with `__init__` and the `create` overloads
// for a planning domain, a ground task and a lifted task.
void bind_uns_constructor_repository(nb::module_& m)
{
    nb::class_<kr::dl::BasicConstructorRepository<kr::UnsFamilyTag>> repository(m, "ConstructorRepository");
    kr::dl::python::bind_constructor_repository_methods(repository);
    kr::dl::python::bind_domain_and_task_repository_factory<kr::UnsFamilyTag>(m);
}

}
