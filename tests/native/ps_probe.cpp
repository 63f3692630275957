// A test tool, never installed: the policy area's probe. It makes the values
// that only the kr library makes from parts given in Python, so that their
// classes in _vurevoz can be read with any content: the records of the sketch
// search (with the statistics that a search leaves behind the results' hidden
// handle), and the policy graphs and structural termination records. The
// termination records' functions take the policy repository of the views
// they are given and their results keep that repository alive.
#include "graphs/static_graph_builder.hpp"
#include "kr/ps/base/search.hpp"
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

namespace
{
namespace nb = nanobind;
using namespace talvo::kr::ps::base;

using Edge = std::tuple<std::uint32_t, std::uint32_t, SketchProofEdgeLabel>;

template<typename T>
SketchProofVertexLabel<T> vertex_label(StateView<T> state, bool is_initial, bool is_goal, bool is_alive, bool is_unsolvable)
{
    return SketchProofVertexLabel<T> { .state = std::move(state), .is_initial = is_initial, .is_goal = is_goal, .is_alive = is_alive, .is_unsolvable = is_unsolvable };
}

/// The label of `transition` and `rule` (None: no rule), with `cost` in
/// place of the transition's when given.
SketchProofEdgeLabel edge_label(const talvo::datasets::StateGraphEdgeLabel& transition, std::optional<RuleView> rule, std::optional<double> cost)
{
    SketchProofEdgeLabel label { .transition = transition, .rule = rule };
    if (cost)
    {
        label.transition.cost = *cost;
    }
    return label;
}

/// The graph of `labels` (vertex i has labels[i]) and `edges` (source,
/// target, label), frozen as the search freezes its graph.
template<typename T>
std::shared_ptr<SketchProofGraph<T>> make_graph(const std::vector<SketchProofVertexLabel<T>>& labels, const std::vector<Edge>& edges)
{
    talvo::graphs::StaticGraphBuilder<SketchProofVertexLabel<T>, SketchProofEdgeLabel> builder;
    for (const auto& label : labels)
    {
        builder.add_vertex(label);
    }
    for (const auto& [source, target, label] : edges)
    {
        builder.add_directed_edge(source, target, label);
    }
    return std::make_shared<SketchProofGraph<T>>(builder);
}

/// A results record without statistics.
template<typename T>
SketchProofResults<T> make_results(SketchProofStatus status,
                                   const std::vector<SketchProofVertexLabel<T>>& labels,
                                   const std::vector<Edge>& edges,
                                   std::vector<std::uint32_t> deadend_states,
                                   std::vector<std::uint32_t> open_states,
                                   std::vector<std::uint32_t> cycle)
{
    SketchProofResults<T> results;
    results.status = status;
    results.graph = make_graph(labels, edges);
    results.deadend_states = std::move(deadend_states);
    results.open_states = std::move(open_states);
    results.cycle = std::move(cycle);
    return results;
}

/// The statistics behind the hidden handle of a results record, or None.
template<typename T>
nb::object search_statistics(const SketchProofResults<T>& results)
{
    if (!results.statistics)
    {
        return nb::none();
    }
    const auto& statistics = *results.statistics;
    nb::dict values;
    values["expanded"] = statistics.expanded;
    values["registered"] = statistics.registered;
    values["roots"] = statistics.roots;
    values["seconds"] = statistics.seconds;
    return values;
}

template<typename T>
void bind_tag(nb::module_& m)
{
    m.def("vertex_label", &vertex_label<T>, nb::arg("state"), nb::arg("is_initial"), nb::arg("is_goal"), nb::arg("is_alive"), nb::arg("is_unsolvable"));
    // The graph becomes a new Python object of its own.
    m.def("proof_graph", [](const std::vector<SketchProofVertexLabel<T>>& labels, const std::vector<Edge>& edges) { return std::move(*make_graph(labels, edges)); });
    m.def("proof_results", &make_results<T>);
    m.def("search_statistics", &search_statistics<T>, nb::arg("results"));
}
}

namespace termination_probe
{
using namespace talvo::kr::ps::base::dl;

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
    m.def("edge_label", &edge_label, nb::arg("transition"), nb::arg("rule").none(), nb::arg("cost") = nb::none());
    bind_tag<qel::GroundTag>(m);
    bind_tag<qel::LiftedTag>(m);

    const auto repository = nb::arg("repository");
    const auto keeps_repository = nb::keep_alive<0, 1>();
    m.def("policy_graph", &termination_probe::policy_graph, repository, nb::arg("vertices"), nb::arg("edges"), keeps_repository);
    m.def("scc_result", &termination_probe::scc_result, repository, nb::arg("booleans"), nb::arg("numericals"), keeps_repository);
    m.def("sieve_result",
          &termination_probe::sieve_result,
          repository,
          nb::arg("counterexample").none(),
          nb::arg("scc_results"),
          nb::arg("surviving_rules"),
          keeps_repository);
    m.def("blocking_reason", &termination_probe::blocking_reason, repository, nb::arg("feature"), nb::arg("opposing_rules"), keeps_repository);
    m.def("surviving_rule", &termination_probe::surviving_rule, repository, nb::arg("rule"), nb::arg("blocking_reasons"), keeps_repository);
    m.def("incomplete_result", &termination_probe::incomplete_result, repository, nb::arg("status"), nb::arg("surviving_rules"), keeps_repository);
    m.def("structural_termination_result",
          &termination_probe::structural_termination_result,
          repository,
          nb::arg("status"),
          nb::arg("incomplete_result").none(),
          nb::arg("sieve_result").none(),
          keeps_repository);
}
