/*
 * Turns the sketch search into Python classes and a function for one state tag at a time. The
 * module's composer runs the three templates in stages, the proof classes of both tags, then the
 * options of both, and last the search functions, so the types that a search function takes and
 * returns are registered before it. A search returns results, the results hand out their graph,
 * and the graph hands out labels. Each of these keeps the one before it alive, and the results
 * keep the sketch alive.
 */
#pragma once

// The ground and lifted classes of the sketch search, written once over the
// state tag; bind_sketch_search_ground.cpp and bind_sketch_search_lifted.cpp
// instance them.

#include "datasets/python/label_binder.hpp"
#include "datasets/python/tag_names.hpp"
#include "foundation/python/class_triple.hpp"
#include "graphs/python/container_binder.hpp"
#include "graphs/python/property_crossing.hpp"
#include "kr/ps/base/proof_graph_cycles.hpp"
#include "kr/ps/base/python/bindings.hpp"
#include "kr/ps/base/search.hpp"
#include "kr/ps/python/search_entry.hpp"
#include "kr/ps/python/search_options_binder.hpp"

#include <nanobind/nanobind.h>
#include <nanobind/stl/optional.h>
#include <nanobind/stl/shared_ptr.h>
#include <nanobind/stl/vector.h>

#include <memory>
#include <optional>
#include <type_traits>
#include <typeinfo>
#include <utility>

namespace talvo::graphs::python
{

/// A label read from a proof graph keeps the graph's Python object alive, and
/// through it the results and the sketch that its rule names.
template<typename T>
inline constexpr bool label_keeps_graph_alive<kr::ps::base::SketchProofVertexLabel<T>> = true;

// The edge label has no state tag, so this one full specialization serves both the ground and the
// lifted graph.
template<>
inline constexpr bool label_keeps_graph_alive<kr::ps::base::SketchProofEdgeLabel> = true;

}

namespace talvo::python
{

/// `…SketchProofVertexLabel`, `…SketchProofGraph` and `…SketchProofResults`
/// of the tag, in this order.
template<typename T>
void bind_sketch_proof_classes(nb::module_& m)
{
    using Label = kr::ps::base::SketchProofVertexLabel<T>;
    using Graph = kr::ps::base::SketchProofGraph<T>;
    using Results = kr::ps::base::SketchProofResults<T>;
    using datasets::python::bind_read_only_label_field;

    // Labels come from the search only: no constructor.
    nb::class_<Label> label(m, tagged_name<T>("SketchProofVertexLabel").c_str());
    bind_read_only_label_field(label, "state", &Label::state);
    // The four flags are separate members and take part in the label's comparison next to the
    // state, so two labels of one state with different flags are not equal.
    bind_read_only_label_field(label, "is_initial", &Label::is_initial);
    bind_read_only_label_field(label, "is_goal", &Label::is_goal);
    bind_read_only_label_field(label, "is_alive", &Label::is_alive);
    bind_read_only_label_field(label, "is_unsolvable", &Label::is_unsolvable);
    datasets::python::bind_label_protocol(label);

    nb::class_<Graph> graph(m, tagged_name<T>("SketchProofGraph").c_str());
    // Unlike the labels and the results, which have no constructor in Python, the graph asks for
    // the empty one.
    graphs::python::bind_label_graph_methods(graph, graphs::python::EmptyConstructor::with);

    // tagged_text fills in the tag's names: for the ground tag, {1} makes find_ground_solution and
    // {0} makes GroundSketchProofGraph. Other braces in such a text would need the same care as in
    // a format string.
    const auto results_doc = tagged_text<T>("What find_{1}_solution returns: `status` (SUCCESS, FAILURE, OUT_OF_TIME or OUT_OF_STATES; "
                                            "is_successful() tells SUCCESS), `graph`, the {0}SketchProofGraph of the states and transitions "
                                            "the search took (vertex 0 the initial state), and the vertex lists `deadend_states`, "
                                            "`open_states` and `cycle`.");
    nb::class_<Results> results(m, tagged_name<T>("SketchProofResults").c_str(), results_doc.c_str());
    bind_read_only_label_field(results, "status", &Results::status);
    // The results' own graph: one Python object while it lives, which keeps
    // the results alive.
    results.def_prop_ro("graph", [](const Results& self) -> const Graph* { return self.graph.get(); }, nb::rv_policy::reference_internal);
    // These lists name vertices of this result's own graph and have to be read together with it;
    // they say nothing about the graph of another search.
    bind_read_only_label_field(results, "deadend_states", &Results::deadend_states);
    bind_read_only_label_field(results, "open_states", &Results::open_states);
    bind_read_only_label_field(results, "cycle", &Results::cycle);
    // Only SUCCESS counts as successful, so a false answer covers a failed search as well as one
    // stopped by its time or state limit; status tells these apart.
    zub::python::bind_method_of<Results>(results, "is_successful", [](const Results& self) { return self.is_successful(); });
}

/// How late the sketch search's call returns after max_time, and why: in the
/// options' help and the search's.
inline constexpr const char* after_max_time_text =
    "The call returns after max_time by the time that the step under way, making the results and freeing the search's tables take. "
    "The step under way is the rule tests of one successor, or the generation of one state's successors, which runs to its end: "
    "0.05-0.06 s for the 8,001 successors of a state of gripper with 4,000 balls, up to 0.7 s when the task's state repository doubles "
    "its table of states at 25 million states. On gripper with 4,000 and 6,000 balls, whose expansions take seconds, the call returns "
    "0.002 s after max_time. The rest grows with what the search met: 0.14 s after 40 s of a universal search of gripper with 16 balls "
    "that met 2.8 million states (a proof graph of 530,000 vertices).";

/// The options class `name` of the tag.
template<typename T>
void bind_sketch_search_options(nb::module_& m, const char* name)
{
    // C++ wants designated initializers in the order in which SearchOptionTexts declares its
    // members, so a text cannot be moved freely. The state limit counts the initial state: with
    // max_num_states 1 that state uses up the limit, and the next distinct state met stops the
    // search with OUT_OF_STATES.
    const SearchOptionTexts texts {
        .summary = tagged_text<T>("The options of find_{1}_solution; the search runs on a copy made when it starts."),
        .universal = "False searches depth first over the roots (the initial state, then the subgoals that the sketch's rules lead to) and "
                     "succeeds at the first goal root; True expands every root it reaches with all its subgoals and succeeds when no root "
                     "is a dead end and no root leads back to itself.",
        .classifier = "A kr.uns.Classifier or None; with one, a goal state counts only where the classifier holds as well.",
        .max_num_states = "The most distinct states the search may meet, the initial one included; one more stops it with OUT_OF_STATES "
                          "and keeps what it found.",
        .after_max_time = after_max_time_text,
        .shuffle_choice_points = "Visits each breadth-first layer and generates each state's successors in an order drawn from a generator "
                                 "seeded with random_seed, so that each root hands out its subgoals in a shuffled order.",
    };
    // The class name comes from the caller and is not derived from the tag as the proof classes'
    // names are, so the two have to be kept in step there: GroundTag goes with
    // GroundSketchSearchOptions.
    bind_search_options<kr::ps::base::SketchSearchOptions<T>, ClassifierArgument::value>(m, name, texts);
}

/// `find_ground_solution` or `find_lifted_solution`: the search runs without
/// the interpreter lock on a copy of the options, with the task's search
/// context marked busy; the results keep the sketch alive.
template<typename T>
void bind_find_solution(nb::module_& m)
{
    // Only the first text passes through tagged_text. The shared paragraph on max_time and the one
    // on Ctrl-C are appended as they stand, so a {0} or {1} written into them would show up
    // unfilled in the help.
    const auto doc = tagged_text<T>(
        "Takes a {0}TaskContext, a Sketch made in its domain context's base_repository and {0}SketchSearchOptions, and searches "
        "the task for a plan that the sketch's rules lead to; returns a {0}SketchProofResults, which keeps the sketch alive.\n"
        "The search runs without the interpreter lock, on a copy of the options. Meanwhile a second search over the task "
        "context raises RuntimeError, and so does, from another thread, every write into the policy repositories it reads "
        "(the sketch's and that of the options' classifier: parsing or a factory into them, get_or_create, and clear of them "
        "or of their constructor repositories); reading them stays allowed.\n")
                     + after_max_time_text
                     + " Ctrl-C's handler runs at the search's next check of the interrupt hook, which comes about every 100 ms at one of "
                       "the checks of max_time that read the clock (before each expansion and at each successor tested with the rules): "
                       "0.05-0.06 s after a signal that comes halfway between two, on gripper with 4,000 and 6,000 balls, whose expansions "
                       "take seconds. KeyboardInterrupt reaches the caller once the search has freed its tables, without making results: "
                       "under 0.1 s after the handler in these searches. The states met stay in the task context's state repository until "
                       "the task context goes: freeing 24 million states takes 1.4-2 s.";
    // Argument 2 is the sketch, and the tie starts from the returned results. The rules on the
    // proof graph's edges are views into the sketch's repository, so a rule read from an edge
    // stays valid through a chain: the label keeps the graph, the graph the results, and the
    // results the sketch. Dropping this keep_alive would break the chain at its last link. Moving
    // the sketch to another position means changing the number.
    m.def(tagged_function_name<T>("find_", "_solution").c_str(),
          &SearchEntry<&kr::ps::base::find_solution<T>, SearchStorage::own>::call,
          nb::arg("task_context"),
          nb::arg("sketch"),
          nb::arg("options"),
          nb::keep_alive<0, 2>(),
          doc.c_str());
}

}
