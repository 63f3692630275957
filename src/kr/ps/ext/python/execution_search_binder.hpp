/*
 * Builds, for one state tag, the Python classes through which a search is configured and its
 * answer is read. Lifetimes run in a chain: a label read from a graph keeps the graph's Python
 * object alive, and a graph read from the results keeps the results alive, which hold it. The
 * graph is wrapped in place, not copied, so breaking a link would leave Python with dangling
 * references. The label specializations stand before the binder template so that they are in force
 * when it is instantiated. Classes are registered in dependency order, with the label before the
 * graph and the graph before the results.
 */
#pragma once

// The per-tag classes of the module-program search, written once over the
// state tag; bind_execution_search_ground.cpp and
// bind_execution_search_lifted.cpp instance them: the vertex label, the
// proof graph, the results, the options and the execution step.

#include "datasets/python/label_binder.hpp"
#include "datasets/python/tag_names.hpp"
#include "foundation/python/class_triple.hpp"
#include "foundation/python/unary_property.hpp"
#include "graphs/python/container_binder.hpp"
#include "graphs/python/property_crossing.hpp"
#include "kr/ps/ext/execution/proof_graph_cycles.hpp"
#include "kr/ps/ext/execution/search.hpp"
#include "kr/ps/ext/python/bindings.hpp"
#include "kr/ps/python/search_options_binder.hpp"
#include "kr/ps/repository.hpp"

#include <nanobind/nanobind.h>
#include <nanobind/stl/optional.h>
#include <nanobind/stl/string_view.h>
#include <nanobind/stl/vector.h>

#include <string_view>

namespace talvo::graphs::python
{

/// A label read from a proof graph keeps the graph's Python object alive, and
/// through it the results whose views the label holds.
template<typename T>
inline constexpr bool label_keeps_graph_alive<kr::ps::ext::ModuleProgramProofVertexLabel<T>> = true;

// The edge label has no tag parameter, so this is a full specialization where the vertex label has
// a partial one. `inline` lets several translation units include the header without defining the
// variable twice.
template<>
inline constexpr bool label_keeps_graph_alive<kr::ps::ext::ModuleProgramProofEdgeLabel> = true;

}

namespace talvo::python
{

/// `…ModuleProgramProofVertexLabel`, `…ModuleProgramProofGraph`,
/// `…ModuleProgramProofResults`, `…ModuleProgramSearchOptions` and
/// `…ModuleProgramExecutionStep` of the tag, in this order.
template<typename T>
void bind_module_program_search_classes(nb::module_& m)
{
    using Label = kr::ps::ext::ModuleProgramProofVertexLabel<T>;
    using Graph = kr::ps::ext::ModuleProgramProofGraph<T>;
    using Results = kr::ps::ext::ModuleProgramProofResults<T>;
    using Step = kr::ps::ext::detail::ModuleProgramStep<T>;
    using datasets::python::bind_read_only_label_field;

    // Labels come from the search and the proof graphs only: no constructor.
    nb::class_<Label> label(m, tagged_name<T>("ModuleProgramProofVertexLabel").c_str());
    bind_read_only_label_field(label, "execution_state", &Label::execution_state);
    // `state` is computed by a free function instead of being read from a member, so it cannot use
    // the field binder. The trailing `true` keeps the label alive as long as the returned state.
    zub::python::bind_property_of<Label>(label, "state", [](const Label& self) { return kr::ps::ext::get_state(self); }, true);
    bind_read_only_label_field(label, "is_initial", &Label::is_initial);
    bind_read_only_label_field(label, "is_goal", &Label::is_goal);
    bind_read_only_label_field(label, "is_alive", &Label::is_alive);
    bind_read_only_label_field(label, "is_unsolvable", &Label::is_unsolvable);
    datasets::python::bind_label_protocol(label);

    nb::class_<Graph> graph(m, tagged_name<T>("ModuleProgramProofGraph").c_str());
    // Unlike the label, results and step classes, the graph is given a constructor, one that takes
    // no contents.
    graphs::python::bind_label_graph_methods(graph, graphs::python::EmptyConstructor::with);

    // Results come from the search only: no constructor.
    const auto results_doc = tagged_text<T>("What find_{1}_solution returns: `status` (SUCCESS, FAILURE, OUT_OF_TIME or OUT_OF_STATES; "
                                            "is_successful() tells SUCCESS), `plan`, the plan found or None, `graph`, the "
                                            "{0}ModuleProgramProofGraph of the execution states the search took, the vertex lists "
                                            "`deadend_states`, `open_states` (the states not explored to their end: the current path when "
                                            "a limit stopped the search, and every state where the call-depth bound cut a call) and "
                                            "`cycle`, and counts of the search's choices.");
    // The class name comes from a temporary string, which lives until the end of this declaration;
    // that suffices because nanobind creates the class inside the constructor.
    nb::class_<Results> results(m, tagged_name<T>("ModuleProgramProofResults").c_str(), results_doc.c_str());
    bind_read_only_label_field(results, "status", &Results::status);
    // The results' own graph: one Python object while it lives, which keeps
    // the results alive.
    results.def_prop_ro("graph", [](const Results& self) -> const Graph* { return self.graph.get(); }, nb::rv_policy::reference_internal);
    bind_read_only_label_field(results, "plan", &Results::plan);
    bind_read_only_label_field(results, "deadend_states", &Results::deadend_states);
    bind_read_only_label_field(results, "open_states", &Results::open_states);
    bind_read_only_label_field(results, "cycle", &Results::cycle);
    bind_read_only_label_field(results, "choice_depth", &Results::choice_depth);
    bind_read_only_label_field(results, "num_choice_points", &Results::num_choice_points);
    bind_read_only_label_field(results, "num_binding_attempts", &Results::num_binding_attempts);
    bind_read_only_label_field(results, "num_backtracks", &Results::num_backtracks);
    // A method, not a property: Python code has to call it with parentheses, since the bare
    // attribute is a bound method and counts as true even for a failed search.
    zub::python::bind_method_of<Results>(results, "is_successful", [](const Results& self) { return self.is_successful(); });

    // Designated initializers must follow the order in which the members are declared, so these
    // entries cannot be rearranged freely. Only the summary depends on the tag; the other texts
    // are the same for both. To read the state bound by example: with `max_num_states` 3, the
    // initial state and two more may be met, and a fourth stops the search. The timings under
    // `after_max_time` are fixed text that nothing recomputes, so a change in the cost of the
    // search has to be carried over by hand.
    const SearchOptionTexts texts {
        .summary = tagged_text<T>("The options of find_{1}_solution; the search runs on a copy made when it starts."),
        .universal = "False follows the ways on from each execution state depth first and succeeds at the first run that ends in a "
                     "solution (the entry module at a memory state without rules, on a goal state); True needs a solution along every "
                     "transition that the rules allow from a state that takes transitions, and along one of the ways on from a state "
                     "that loads, chooses, calls or returns.",
        .classifier = "A kr.uns.Classifier or None; with one, a run's end on a goal state is a solution only where the classifier holds "
                      "as well.",
        .max_num_states = "The most distinct execution states the search may meet, the initial one included; one more stops it with "
                          "OUT_OF_STATES and keeps what it found.",
        .after_max_time = "The call returns after max_time by the time that the step under way, making the results and freeing the "
                          "search's tables take. The step under way is the rule tests of one successor, the generation of one state's "
                          "successors (about 0.05 s for the 8,001 of a state of gripper with 4,000 balls) or the internal steps of one "
                          "execution state: on gripper with 4,000 and 6,000 balls, whose expansions take seconds, the call returns "
                          "0.002 s after max_time. The rest grows with the execution states met, one proof-graph vertex each: 0.5 s after 15 s "
                          "of a program whose one rule takes any transition on gripper with 16 balls (700,000 execution states), 0.05 s "
                          "after 15 s of the reference program on a tower of 400 blocks (1,800 execution states).",
        .shuffle_choice_points = "Shuffles the ways on from every choice point (an execution state with more than one) with a generator "
                                 "seeded with random_seed.",
    };
    // The options type and the class name both carry the tag, while the choice of classifier
    // argument is the same for every instantiation.
    bind_search_options<kr::ps::ext::ModuleProgramSearchOptions<T>, ClassifierArgument::unnamed>(m, tagged_name<T>("ModuleProgramSearchOptions").c_str(), texts);

    // Steps come from the successor expander only: no constructor, no text,
    // no comparison.
    nb::class_<Step> step(m, tagged_name<T>("ModuleProgramExecutionStep").c_str());
    // Python sees the member `outcome` under the name `status`, converted to text by `to_string`.
    // A caller therefore compares it with a string, not with a member of an enumeration.
    zub::python::bind_property_of<Step>(step, "status", [](const Step& self) { return kr::ps::ext::to_string(self.outcome); });
    // The lambda returns by value, so Python receives an object of its own and not a reference
    // into the step. The trailing `true` still ties the step's lifetime to it, so whatever the
    // step keeps alive outlasts the target.
    zub::python::bind_property_of<Step>(step, "target", [](const Step& self) { return self.target; }, true);
    bind_read_only_label_field(step, "state_transition", &Step::state_transition);
    bind_read_only_label_field(step, "rule", &Step::rule);
}

}
