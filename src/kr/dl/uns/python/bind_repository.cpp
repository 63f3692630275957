/*
 * Registers the text checks and the repository classes of the Uns family in the Python module it
 * is given. The checks run the family's parser and keep nothing of its result, while the
 * repository classes come from binders shared through templates on the family tag.
 */
#include "foundation/python/text_argument.hpp"
#include "foundation/thread_exception_state.hpp"
#include "kr/dl/python/constructor_repository_binder.hpp"
#include "kr/dl/uns/python/bindings.hpp"
#include "kr/dl/uns/syntax_check.hpp"

namespace talvo::python
{

// `parse_boolean`, then `parse_numerical`.
void bind_uns_syntax_checks(nb::module_& m)
{
    // The lambda drops the parsed tree and returns void, which Python sees as None; only an
    // exception carries information out.
    m.def(
        "parse_boolean",
        [](const zub::python::TextArgument& description) { kr::dl::grammar::parser::parse_boolean_ast<kr::UnsFamilyTag>(description.utf8()); },
        nb::arg("description"),
        nb::call_guard<zub::ThreadExceptionState>(),
        "Checks that `description` is one Uns boolean constructor; returns None or raises the `kr` exception of "
        "the first error. No domain is at hand, so predicate and object names are not checked.");
    // The category is that of the outermost constructor: a text headed by `n_lt` is a boolean
    // despite its prefix and belongs to `parse_boolean`.
    m.def(
        "parse_numerical",
        [](const zub::python::TextArgument& description) { kr::dl::grammar::parser::parse_numerical_ast<kr::UnsFamilyTag>(description.utf8()); },
        nb::arg("description"),
        nb::call_guard<zub::ThreadExceptionState>(),
        "Checks that `description` is one Uns numerical constructor; returns None or raises the `kr` exception of "
        "the first error. No domain is at hand, so predicate and object names are not checked.");
}

// `ConstructorRepository` with `clear` and `get_index`, then
// `ConstructorRepositoryFactory` with `__init__` and the `create` overloads
// for a planning domain, a ground task and a lifted task.
void bind_uns_constructor_repository(nb::module_& m)
{
    // Registered ahead of the factory, so that the class exists when the factory's signatures name
    // it.
    nb::class_<kr::dl::BasicConstructorRepository<kr::UnsFamilyTag>> repository(m, "ConstructorRepository");
    kr::dl::python::bind_constructor_repository_methods(repository);
    kr::dl::python::bind_domain_and_task_repository_factory<kr::UnsFamilyTag>(m);
}

}
