// A test tool, never installed: the policy area's probe. It makes the values
// that only the kr library makes (policy graphs and structural termination
// records) from parts given in Python, so that their classes in _vurevoz can
// be read with any content. Every function takes the policy repository of
// the views it is given and its result keeps that repository alive.
#include "graphs/static_graph_builder.hpp"
#include "kr/ps/base/termination.hpp"

#include <nanobind/nanobind.h>
#include <nanobind/stl/optional.h>
#include <nanobind/stl/pair.h>
#include <nanobind/stl/shared_ptr.h>
#include <nanobind/stl/tuple.h>
#include <nanobind/stl/variant.h>
#include <nanobind/stl/vector.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <tuple>
#include <utility>
#include <vector>

namespace nb = nanobind;
using namespace talvo::kr::ps::base::dl;

namespace
{
/// Vertex labels as (boolean_values, numerical_values), edges as (source,
/// target, rule); edges are numbered source-major, per source in the given
/// order.
using Vertices = std::vector<std::pair<std::uint64_t, std::uint64_t>>;
using Edges = std::vector<std::tuple<std::uint32_t, std::uint32_t, RuleView>>;
using GraphParts = std::pair<Vertices, Edges>;

PolicyGraph make_graph(const Vertices& vertices, const Edges& edges)
{
    talvo::graphs::StaticGraphBuilder<PolicyGraphVertexLabel, RuleView> builder;
    for (const auto& [boolean_values, numerical_values] : vertices)
    {
        PolicyGraphVertexLabel label;
        label.boolean_values = boolean_values;
        label.numerical_values = numerical_values;
        builder.add_vertex(label);
    }
    for (const auto& [source, target, rule] : edges)
    {
        builder.add_directed_edge(source, target, rule);
    }
    return PolicyGraph(builder);
}

PolicyGraph policy_graph(const PolicyRepository&, const Vertices& vertices, const Edges& edges) { return make_graph(vertices, edges); }

SccStructuralTerminationResult scc_result(const PolicyRepository&, std::vector<BooleanFeatureView> booleans, std::vector<NumericalFeatureView> numericals)
{
    return { std::move(booleans), std::move(numericals) };
}

SieveStructuralTerminationResult sieve_result(const PolicyRepository&,
                                              const std::optional<GraphParts>& counterexample,
                                              std::vector<SccStructuralTerminationResult> scc_results,
                                              std::vector<RuleView> surviving_rules)
{
    SieveStructuralTerminationResult result;
    if (counterexample)
    {
        result.counterexample = std::make_shared<PolicyGraph>(make_graph(counterexample->first, counterexample->second));
    }
    result.scc_results = std::move(scc_results);
    result.surviving_rules = std::move(surviving_rules);
    return result;
}

IncompleteBlockingReason
blocking_reason(const PolicyRepository&, std::variant<BooleanFeatureView, NumericalFeatureView> feature, std::vector<RuleView> opposing_rules)
{
    return { feature, std::move(opposing_rules) };
}

IncompleteSurvivingRule surviving_rule(const PolicyRepository&, RuleView rule, std::vector<IncompleteBlockingReason> blocking_reasons)
{
    return { rule, std::move(blocking_reasons) };
}

IncompleteStructuralTerminationResult
incomplete_result(const PolicyRepository&, IncompleteStructuralTerminationStatus status, std::vector<IncompleteSurvivingRule> surviving_rules)
{
    return { status, std::move(surviving_rules) };
}

StructuralTerminationResult structural_termination_result(const PolicyRepository&,
                                                          StructuralTerminationStatus status,
                                                          std::optional<IncompleteStructuralTerminationResult> incomplete,
                                                          std::optional<SieveStructuralTerminationResult> sieve)
{
    return { status, std::move(incomplete), std::move(sieve) };
}
}

NB_MODULE(_ps_probe, m)
{
    const auto repository = nb::arg("repository");
    const auto keeps_repository = nb::keep_alive<0, 1>();
    m.def("policy_graph", &policy_graph, repository, nb::arg("vertices"), nb::arg("edges"), keeps_repository);
    m.def("scc_result", &scc_result, repository, nb::arg("booleans"), nb::arg("numericals"), keeps_repository);
    m.def("sieve_result",
          &sieve_result,
          repository,
          nb::arg("counterexample").none(),
          nb::arg("scc_results"),
          nb::arg("surviving_rules"),
          keeps_repository);
    m.def("blocking_reason", &blocking_reason, repository, nb::arg("feature"), nb::arg("opposing_rules"), keeps_repository);
    m.def("surviving_rule", &surviving_rule, repository, nb::arg("rule"), nb::arg("blocking_reasons"), keeps_repository);
    m.def("incomplete_result", &incomplete_result, repository, nb::arg("status"), nb::arg("surviving_rules"), keeps_repository);
    m.def("structural_termination_result",
          &structural_termination_result,
          repository,
          nb::arg("status"),
          nb::arg("incomplete_result").none(),
          nb::arg("sieve_result").none(),
          keeps_repository);
}
