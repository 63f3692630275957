/*
 * Offers Python two tests of whether a sketch terminates. structural_termination searches for a
 * cycle and can return a counterexample, within limits that may cut it short;
 * incomplete_structural_termination is a syntactic test that proves termination or leaves the
 * question open. For each, the status and result classes are registered before the function that
 * returns them. Both calls tie the result to the sketch, their first argument.
 */
#include "kr/ps/base/python/bindings.hpp"
#include "kr/ps/base/termination.hpp"
#include "kr/ps/python/termination_binder.hpp"

namespace talvo::graphs::python
{
/// A vertex label read from a policy graph keeps the graph alive, as its
/// rules do.
template<>
inline constexpr bool label_keeps_graph_alive<kr::ps::base::dl::PolicyGraphVertexLabel> = true;
}

namespace talvo::python
{

// The structural termination tests of sketches and the classes of their
// answers, in their order in `kr.ps.base.dl`.
void bind_base_structural_termination(nb::module_& m)
{
    using namespace kr::ps::base::dl;
    using namespace kr::ps::python;
    using zub::python::record_member;
    // The views in a result point into the repository that the tested
    // sketch keeps alive.
    const auto keeps_sketch = nb::keep_alive<0, 1>();

    nb::enum_<StructuralTerminationStatus>(m, "StructuralTerminationStatus")
        .value("TERMINATING", StructuralTerminationStatus::TERMINATING)
        .value("NON_TERMINATING", StructuralTerminationStatus::NON_TERMINATING);
    // Each record_member pairs a Python attribute name with the label's field, one for the boolean
    // and one for the numerical features.
    bind_policy_graph_label(m,
                            "PolicyGraphVertexLabel",
                            record_member("boolean_values", &PolicyGraphVertexLabel::boolean_values),
                            record_member("numerical_values", &PolicyGraphVertexLabel::numerical_values));
    bind_policy_graph<PolicyGraph>(m, "PolicyGraph");
    bind_scc_termination_result<SccStructuralTerminationResult>(m, "SccStructuralTerminationResult");
    bind_sieve_termination_result<SieveStructuralTerminationResult>(m, "SieveStructuralTerminationResult");
    bind_termination_result<StructuralTerminationResult>(m, "StructuralTerminationResult");
    // nb::sig takes a bare character pointer, so the text sits in a local that outlives the def
    // call. nanobind shows this text instead of deriving one, so renaming an argument or changing
    // a default below does not alter it.
    const std::string signature = structural_termination_signature<SketchView, StructuralTerminationResult>("sketch");
    // A sketch with 11 features is over the default limit of 10. NON_TERMINATING with sieve_result
    // None then means that the test was cut short, not that a cycle was found, so callers have to
    // look at sieve_result before they take the status as a disproof.
    m.def("structural_termination",
          &StructuralTerminationEntry<&structural_termination>::call,
          nb::sig(signature.c_str()),
          nb::arg("sketch"),
          nb::arg("max_features").none() = std::uint64_t { 10 },
          nb::arg("use_incomplete_preprocessing") = true,
          nb::arg("use_memory_scc_scope") = true,
          keeps_sketch,
          "Decide structural termination with configurable feature limit and optional memory-SCC-scoped incomplete preprocessing.\n\n"
          "A test cut short by its limits (more features than max_features or the sieve takes) answers NON_TERMINATING with "
          "sieve_result None; a cycle the sieve cannot cut answers NON_TERMINATING with a sieve_result that holds the counterexample. "
          "The test runs without the interpreter lock; Ctrl-C stops it.");
    // UNKNOWN stands where the other status has NON_TERMINATING, since a failure of this test does
    // not show that the sketch can run forever.
    nb::enum_<IncompleteStructuralTerminationStatus>(m, "IncompleteStructuralTerminationStatus")
        .value("TERMINATING", IncompleteStructuralTerminationStatus::TERMINATING)
        .value("UNKNOWN", IncompleteStructuralTerminationStatus::UNKNOWN);
    bind_blocking_reason<IncompleteBlockingReason>(m,
                                                   "IncompleteBlockingReason",
                                                   "The feature whose decrease or flip the rule performs.",
                                                   "Remaining rules that oppose the change and survive R3's marked-complementary-condition check.");
    bind_surviving_rule<IncompleteSurvivingRule>(m, "IncompleteSurvivingRule");
    bind_incomplete_termination_result<IncompleteStructuralTerminationResult>(m, "IncompleteStructuralTerminationResult");
    m.def("incomplete_structural_termination",
          &incomplete_structural_termination,
          nb::arg("sketch"),
          nb::arg("use_memory_scc_scope") = true,
          keeps_sketch,
          "Sound but incomplete syntactic termination test, scoped to residual memory SCCs by default.");
}

}
