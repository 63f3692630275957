/*
 * Gives Python two ways to obtain a classifier: reading its text over a domain, or interning the
 * empty one. Both return a view into the `repository` argument, so each binding ties that
 * argument's lifetime to the result. Both also run under a `ThreadExceptionState` guard for the
 * length of the call.
 */
#include "foundation/python/class_triple.hpp"
#include "foundation/python/text_argument.hpp"
#include "foundation/thread_exception_state.hpp"
#include "kr/uns/factory.hpp"
#include "kr/uns/parse.hpp"
#include "kr/uns/python/bindings.hpp"
#include "qel/formalism/planning/planning_domain.hpp"

#include <nanobind/stl/string.h>

namespace talvo::python
{

namespace
{
using kr::uns::dl::ClassifierFactory;
using kr::uns::dl::ClassifierView;

/// Parses with the domain handle of a copy of `domain`, released on return.
ClassifierView parse(const zub::python::TextArgument& description, const qel::formalism::planning::PlanningDomain& domain, kr::uns::Repository& repository)
{
    // A local, so it outlives the domain view passed to `parse_classifier` on the next line.
    const qel::formalism::planning::PlanningDomain copy = domain;
    return kr::uns::dl::parse_classifier(description.utf8(), copy.get_domain(), repository);
}
}

/// `parse_classifier`, then `ClassifierFactory` with its static functions;
/// the classifiers they make keep their repository alive.
void bind_classifier_parsing(nb::module_& m)
{
    // In `keep_alive<0, 3>`, 0 is the result and 3 the third argument, `repository`; reordering
    // the parameters means changing the number too.
    m.def("parse_classifier",
          &parse,
          nb::arg("description"),
          nb::arg("domain"),
          nb::arg("repository"),
          nb::keep_alive<0, 3>(),
          nb::call_guard<zub::ThreadExceptionState>(),
          "Reads the classifier text `description` over `domain` (a duvur.PlanningDomain) into `repository` (a kr.uns Repository) "
          "and returns the Classifier, which keeps the repository alive. A text that does not read raises a kr.SemanticError "
          "subclass and interns nothing.");
    // Static functions take no self, so `repository` is argument 1 here; the description is a
    // plain string and needs no such tie.
    nb::class_<ClassifierFactory>(m, "ClassifierFactory", "Makes the empty classifier in a kr.uns Repository, which it keeps alive, or gives its description text.")
        .def_static("create_empty",
                    &ClassifierFactory::create_empty,
                    nb::arg("repository"),
                    nb::keep_alive<0, 1>(),
                    nb::call_guard<zub::ThreadExceptionState>(),
                    "The empty classifier, without features and with a disjunction of no clauses, made in `repository`.")
        .def_static("create_empty_description", &ClassifierFactory::create_empty_description, "The description text of the empty classifier.");
}

}
