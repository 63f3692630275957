/*
 * Publishes the Uns classifier types to Python, together with the free function that evaluates a
 * classifier in a state. Small adapters unpack a view into its repository and index, which is the
 * form the library functions take, so no classifier logic lives here. The binder registers
 * literals before clauses and clauses before classifiers, which follows how the records nest.
 */
#include "foundation/python/class_triple.hpp"
#include "foundation/python/variant_view_caster.hpp"
#include "foundation/thread_exception_state.hpp"
#include "foundation/variant_view.hpp"
#include "kr/ps/python/rule_binder.hpp"
#include "kr/uns/classify.hpp"
#include "kr/uns/python/bindings.hpp"

namespace talvo::python
{

namespace
{
using namespace kr::uns;
using zub::python::field;
// Fixes the repository type, so that the bound classes and the adapters below name the same view
// types.
template<typename T>
using View = kr::ps::PolicyView<T, Repository>;
using LiteralView = View<ClassifierLiteral>;
using ClassifierView = View<Classifier>;

/// The feature a literal tests, or None; keeps the literal alive.
auto feature_of(const LiteralView& literal)
{
    using Variant = std::remove_cvref_t<decltype(literal.get_data().feature)>;
    // The variant holds only an index, so it is paired with the literal's repository; without that
    // a caller could not resolve the feature.
    return zub::View<Variant, Repository>(literal.get_repository(), literal.get_data().feature);
}

// Sums the complexities of the classifier's listed features; its clauses and literals add nothing
// to the result.
std::uint64_t complexity_of(const ClassifierView& classifier) { return classifier_complexity(classifier.get_repository(), classifier.get_index()); }

// Instantiated once per context tag. The two instantiations differ only in the context they
// accept, and both end in the same `classify` call.
template<typename T>
bool classify_state(const ClassifierView& classifier, const EvaluationContext<T>& context)
{
    // Comes before any evaluation: if this check throws, `classify` is never entered and the error
    // reaches Python.
    context.require_unused_by_search();
    return classify(classifier.get_repository(), classifier.get_index(), context);
}
}

/// The literal, clause and classifier classes (index, then view), then
/// `classify` over ground, then lifted Uns contexts.
void bind_classifiers(nb::module_& m)
{
    zub::python::bind_index<ClassifierLiteral>(m, "ClassifierLiteralIndex");
    zub::python::bind_view_with<ClassifierLiteral, Repository>(m,
                                                             "ClassifierLiteral",
                                                             [](nb::class_<LiteralView>& cls)
                                                             {
                                                                 // Bound as a method through `feature_of`, not as a
                                                                 // plain field, because the stored variant has to be
                                                                 // joined with the repository first.
                                                                 zub::python::bind_method_of<LiteralView>(cls, "get_feature", &feature_of, true);
                                                                 zub::python::bind_view_field(cls, field("polarity", &zub::Data<ClassifierLiteral>::polarity));
                                                             });
    zub::python::bind_index<ClassifierClause>(m, "ClassifierClauseIndex");
    zub::python::bind_view<ClassifierClause, Repository>(m, "ClassifierClause", field("literals", &zub::Data<ClassifierClause>::literals));
    zub::python::bind_index<Classifier>(m, "ClassifierIndex");
    zub::python::bind_view_with<Classifier, Repository>(m,
                                                      "Classifier",
                                                      [](nb::class_<ClassifierView>& cls)
                                                      {
                                                          zub::python::bind_view_field(cls, field("features", &zub::Data<Classifier>::features));
                                                          zub::python::bind_view_field(cls, field("clauses", &zub::Data<Classifier>::clauses));
                                                          zub::python::bind_view_field(cls, field("symbol", &zub::Data<Classifier>::symbol));
                                                          zub::python::bind_method_of<ClassifierView>(cls, "syntactic_complexity", &complexity_of);
                                                      });
    // Both overloads share one Python name, and nanobind tries them in the order of registration,
    // so a ground context is matched first. The call guard holds a `ThreadExceptionState` for the
    // duration of each call.
    m.def("classify", &classify_state<qel::GroundTag>, nb::arg("classifier"), nb::arg("context"), nb::call_guard<zub::ThreadExceptionState>());
    m.def("classify", &classify_state<qel::LiftedTag>, nb::arg("classifier"), nb::arg("context"), nb::call_guard<zub::ThreadExceptionState>());
}

}
