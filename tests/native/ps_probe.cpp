// A test tool, never installed: makes the records of the sketch search from
// Python values, so that their texts, comparisons and keep-alives can be
// tested on records the search would not make, and reads the statistics
// that a search leaves behind the results' hidden handle.
#include "graphs/static_graph_builder.hpp"
#include "kr/ps/base/search.hpp"

#include <nanobind/nanobind.h>
#include <nanobind/stl/optional.h>
#include <nanobind/stl/shared_ptr.h>
#include <nanobind/stl/tuple.h>
#include <nanobind/stl/vector.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <tuple>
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

/// The label of `transition` and `rule`, with `cost` in place of the
/// transition's when given.
SketchProofEdgeLabel edge_label(const talvo::datasets::StateGraphEdgeLabel& transition, RuleView rule, std::optional<double> cost)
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
    return std::move(values);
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

NB_MODULE(_ps_probe, m)
{
    m.def("edge_label", &edge_label, nb::arg("transition"), nb::arg("rule"), nb::arg("cost") = nb::none());
    bind_tag<qel::GroundTag>(m);
    bind_tag<qel::LiftedTag>(m);
}
