/*
 * Exposes grammars to Python along two paths that both end in a grammar view: parsing a
 * description text, or building a reference grammar from a domain. Either way the records are
 * interned into a repository that the caller passes in, and the returned view only refers to them.
 * Each function that returns a grammar therefore ties the life of that repository to its result.
 * The description functions return plain strings and need no such tie.
 */
#include "foundation/python/class_triple.hpp"
#include "foundation/python/text_argument.hpp"
#include "foundation/thread_exception_state.hpp"
#include "kr/dl/grammar/factory.hpp"
#include "kr/dl/grammar/parse.hpp"
#include "kr/dl/grammar/python/bindings.hpp"
#include "kr/dl/grammar/text_form.hpp"

#include <nanobind/stl/string.h>

namespace talvo::python
{

namespace
{
using kr::BaseFamilyTag;
using namespace kr::dl::grammar;
using Repository = BasicConstructorRepository<BaseFamilyTag>;
}

// The result keeps the repository (argument 3) alive.
void bind_parse_grammar(nb::module_& m)
{
    // keep_alive counts from 1 with 0 as the result, so <0, 3> makes the returned grammar hold
    // `repository`. A parameter added before it would shift that number. The text is turned into
    // UTF-8 inside the lambda, so the conversion also runs under the call guard.
    m.def(
        "parse_grammar",
        [](const zub::python::TextArgument& description, DomainView domain, Repository& repository)
        { return parse_grammar(description.utf8(), domain, repository); },
        nb::arg("description"),
        nb::arg("domain"),
        nb::arg("repository"),
        nb::keep_alive<0, 3>(),
        nb::call_guard<zub::ThreadExceptionState>(),
        "Reads the feature grammar text `description` over `domain` (a duvur.formalism.Domain, as PlanningDomain.get_domain() gives "
        "it) into `repository` (a kr.dl.base.grammar ConstructorRepository) and returns the Grammar, which keeps the repository "
        "alive. A text that does not read raises a kr.SemanticError subclass and interns nothing.");
}

// `GrammarIndex`, then the view `Grammar`, whose text is the grammar's.
void bind_grammar_view(nb::module_& m)
{
    // Index and view share one record tag. The view also names Repository, because it pairs an
    // index with the store that resolves it.
    zub::python::bind_index<GrammarTag<BaseFamilyTag>>(m, "GrammarIndex");
    zub::python::bind_view<GrammarTag<BaseFamilyTag>, Repository>(m, "Grammar");
}

// `GrammarSpecification`, then `GrammarFactory` with its static functions;
// the grammars they make keep their repository alive.
void bind_grammar_factory(nb::module_& m)
{
    // An enumerator reaches Python only through its own value() call, so a new specification needs
    // one here too.
    nb::enum_<GrammarSpecification>(m, "GrammarSpecification").value("FEROLT_ET_AL_AAAI2021", GrammarSpecification::FEROLT_ET_AL_AAAI2021);
    // noconvert() turns off implicit conversion for `specification`. The keep_alive number follows
    // the position of `repository`: third in `create`, after specification and domain, but second
    // in `create_ferolt_et_al_aaai2021`, which takes no specification.
    nb::class_<GrammarFactory>(m,
                               "GrammarFactory",
                               "Makes the reference feature grammar over the predicates of a planning domain in a grammar "
                               "ConstructorRepository, which the grammar keeps alive, or gives its description text.")
        .def_static("create",
                    &GrammarFactory::create,
                    nb::arg("specification").noconvert(),
                    nb::arg("domain"),
                    nb::arg("repository"),
                    nb::keep_alive<0, 3>(),
                    nb::call_guard<zub::ThreadExceptionState>(),
                    "The reference grammar that the given GrammarSpecification member names, over the predicates of `domain` (a "
                    "duvur.formalism.Domain, as PlanningDomain.get_domain() gives it), made in `repository`.")
        .def_static("create_description",
                    &GrammarFactory::create_description,
                    nb::arg("specification").noconvert(),
                    nb::arg("domain"),
                    "The description text of the reference grammar that the given GrammarSpecification member names, over the predicates of `domain`.")
        .def_static("create_ferolt_et_al_aaai2021",
                    &GrammarFactory::create_ferolt_et_al_aaai2021,
                    nb::arg("domain"),
                    nb::arg("repository"),
                    nb::keep_alive<0, 2>(),
                    nb::call_guard<zub::ThreadExceptionState>(),
                    "The reference grammar FEROLT_ET_AL_AAAI2021 over the predicates of `domain` (a duvur.formalism.Domain), made in "
                    "`repository`.")
        .def_static("create_ferolt_et_al_aaai2021_description",
                    &GrammarFactory::create_ferolt_et_al_aaai2021_description,
                    nb::arg("domain"),
                    "The description text of the reference grammar FEROLT_ET_AL_AAAI2021 over the predicates of `domain`.");
}

}
