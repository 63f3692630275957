/*
 * Binds state-space generation and annotation: one options class, and for the ground and the
 * lifted tag a result class and three functions. Thin wrappers dereference the shared context,
 * call the library with a fresh signal check and move what it returns into a shared handle for
 * Python. One generate function returns the graph alone, its twin the graph with the status that
 * tells whether a bound stopped it. Annotation takes a graph made earlier and returns a new one,
 * leaving its input as it was.
 */
#include "datasets/python/bindings.hpp"
#include "datasets/python/tag_names.hpp"
#include "datasets/state_graph_generation.hpp"
#include "foundation/python/class_triple.hpp"
#include "foundation/python/max_time_property.hpp"
#include "foundation/python/signal_check.hpp"
#include "foundation/thread_exception_state.hpp"

#include <nanobind/stl/optional.h>
#include <nanobind/stl/shared_ptr.h>

#include <memory>
#include <string>
#include <type_traits>

namespace talvo::python
{

namespace
{
using Options = datasets::StateGraphGenerationOptions;
}

// Must run before bind_state_graph_generation: its functions have an options object as default
// argument, which nanobind converts to a Python object while defining them, and that fails for a
// class not yet registered.
void bind_state_graph_generation_options(nb::module_& m)
{
    nb::class_<Options> cls(m,
                            "StateGraphGenerationOptions",
                            "The bounds of state-space generation (generate_ground_state_graph, generate_lifted_state_graph and their "
                            "_result twins; equivalence graphs take them as EquivalenceGraphGenerationOptions.state_graph_options). "
                            "Each option, with the default of a new object:\n\n"
                            "- max_num_states (4294967295): the most states the graph may hold.\n"
                            "- max_time (None): the wall time the generation may take (a datetime.timedelta, a float of seconds, or "
                            "None for no limit), read before each state's expansion and, inside one, after every 64 successors. In "
                            "EquivalenceGraphGenerationOptions it bounds each state graph on its own.\n\n"
                            "A bound that stops the expansion leaves the graph of what was reached, with the status OUT_OF_STATES or "
                            "OUT_OF_TIME of the _result functions.");
    cls.def(nb::init<>());
    zub::python::bind_member_property(cls, "max_num_states", &Options::max_num_states, { .doc = "The most states the graph may hold." });
    // The limit comes from Python as a timedelta, as seconds or as None, so it has a binder of its
    // own instead of the plain member property used above.
    bind_max_time_property(cls, "The wall time the generation may take: a datetime.timedelta, a float of seconds, or None for no limit.");
}

namespace
{
/// The library's uniquely owned results become shared handles, which the new
/// Python objects store.
template<typename P>
std::shared_ptr<typename P::element_type> shared(P owned)
{
    // `owned` is taken by value, so a caller has to give up its unique pointer. The shared pointer
    // takes over the object together with its deleter, without copying the graph; a null pointer
    // becomes an empty handle.
    return std::shared_ptr<typename P::element_type>(std::move(owned));
}

// Dereferences `context` without a test. That holds because nanobind refuses None for an argument
// not marked `.none()`, and `context` is not marked so below. The graph comes back without a
// status: a caller who must know whether a bound cut it short uses generate_result.
template<typename T>
std::shared_ptr<datasets::StateGraph<T>> generate(const std::shared_ptr<datasets::TaskSearchContext<T>>& context, const datasets::StateGraphGenerationOptions& options)
{
    return shared(datasets::generate_state_graph(*context, options, zub::python::signal_check()));
}

// The library returns this result by value, not through a pointer, so make_shared moves it into a
// new shared object and `shared` is not used. Graph and status travel together in it.
template<typename T>
std::shared_ptr<datasets::StateGraphGenerationResult<T>> generate_result(const std::shared_ptr<datasets::TaskSearchContext<T>>& context,
                                                                         const datasets::StateGraphGenerationOptions& options)
{
    return std::make_shared<datasets::StateGraphGenerationResult<T>>(datasets::generate_state_graph_result(*context, options, zub::python::signal_check()));
}

// `graph` is only read, and Python holds it as an argument while the call runs. The annotated
// graph is a separate object with its own shared handle, so either of the two can be released
// first.
template<typename T>
std::shared_ptr<datasets::AnnotatedStateGraph<T>>
annotate(const std::shared_ptr<datasets::TaskSearchContext<T>>& context, const datasets::StateGraph<T>& graph, datasets::StateGraphCostMode cost_mode)
{
    return shared(datasets::annotate_state_graph(*context, graph, cost_mode, zub::python::signal_check()));
}

// The result keeps owning the graph and this hands out a plain pointer to it. The property must
// therefore keep its reference_internal policy: it makes the Python graph object hold on to the
// result, without which the graph could be destroyed while still in use.
template<typename T>
const datasets::StateGraph<T>* result_graph(const datasets::StateGraphGenerationResult<T>& result)
{
    return result.graph.get();
}
}

// Defines the Python names for one tag. With the ground tag these include
// generate_ground_state_graph, generate_ground_state_graph_result and annotate_ground_state_graph;
// the lifted instance puts `lifted` in the same place, so both sets live in one module without
// clashing.
template<typename T>
void bind_state_graph_generation(nb::module_& m)
{
    using Result = datasets::StateGraphGenerationResult<T>;

    // No constructor: results come from generation only.
    const auto result_doc = tagged_text<T>("What generate_{1}_state_graph_result returns: `graph`, the {0}StateGraph, and `status`, COMPLETED, "
                                           "or OUT_OF_STATES or OUT_OF_TIME when a bound of the options stopped the expansion.");
    nb::class_<Result>(m, tagged_name<T>("StateGraphGenerationResult").c_str(), result_doc.c_str())
        .def_prop_ro("graph", &result_graph<T>, nb::rv_policy::reference_internal)
        .def_ro("status", &Result::status);

    // The lifted expansions match a state's action schemas before they make
    // its successors: the first match that meets many new actions is the
    // longest step.
    constexpr auto lifted_step = std::is_same_v<T, qel::LiftedTag> ? ", the matching of a state's action schemas, which makes the actions it "
                                                                     "meets for the first time (about 0.6 s for the 40,002 actions of the "
                                                                     "initial state of gripper with 20,000 balls here)"
                                                                   : "";
    // Three pieces join into one sentence, of which the middle one depends on the tag. For the
    // ground tag `lifted_step` is empty, so the text runs from "64 successors of one state"
    // straight on to ", or, once the last state is expanded"; each piece must therefore bring its
    // own leading comma.
    const auto generate_doc = tagged_text<T>("Takes a {0}TaskSearchContext and returns the task's state space as a {0}StateGraph: breadth-first "
                                             "from the initial state (vertex 0), a vertex per state and an edge per transition, up to the "
                                             "bounds of `options` (then the graph holds what was reached). Runs with the interpreter lock held, "
                                             "and runs Python's signal handlers between expansions and inside a long one, at most every 0.1 s: "
                                             "Ctrl-C, or any exception that a handler raises, ends the call within about 0.1 s plus the step "
                                             "under way, and passes unchanged (KeyboardInterrupt alone). The step under way is the making or "
                                             "registering of 64 successors of one state")
                              + lifted_step
                              + tagged_text<T>(", or, once the last state is expanded, the building of the graph's backward edges (about "
                                               "0.2 s for the 4.5 million states and 25 million transitions of gripper with 15 balls here). The "
                                               "graph made so far is dropped; the context's state repository keeps the states registered by "
                                               "then and stays whole, so the same call made again gives the graph and status of a fresh "
                                               "context. A handler may call into the same context, or replace its members: the call goes on "
                                               "with the components it began with.");
    // Refers to the text of the plain generate function instead of repeating it, so what that one
    // says of bounds, signals and interruption has to hold for both.
    const auto generate_result_doc = tagged_text<T>("As generate_{1}_state_graph, but returns a {0}StateGraphGenerationResult: the graph and "
                                                    "the status that tells whether a bound of `options` stopped the expansion.");
    const auto annotate_doc = tagged_text<T>("Takes a {0}TaskSearchContext and a {0}StateGraph of its task and returns a {0}AnnotatedStateGraph "
                                             "with the same vertices and edges, each vertex labelled also with its goal distance under "
                                             "`cost_mode` and whether it is initial, a goal, alive or unsolvable. Runs with the interpreter lock "
                                             "held, and runs Python's signal handlers between the states tested for the goal, the steps of the "
                                             "distances' search and the vertices and edges copied, at most every 0.1 s: Ctrl-C, or any exception "
                                             "that a handler raises, ends the call within about 0.1 s plus the step under way (at the end, the "
                                             "building of the new graph) and passes unchanged (KeyboardInterrupt alone); the states whose "
                                             "contents the goal tests read keep them.");
    // Each function gets a default options object of its own, made here.
    m.def(tagged_function_name<T>("generate_", "_state_graph").c_str(), &generate<T>, nb::arg("context"), nb::arg("options") = Options(), nb::call_guard<zub::ThreadExceptionState>(),
          generate_doc.c_str());
    // Takes the same arguments and defaults as the function above, so a caller can change from one
    // to the other by name alone and then read `.graph` from the result.
    m.def(tagged_function_name<T>("generate_", "_state_graph_result").c_str(),
          &generate_result<T>,
          nb::arg("context"),
          nb::arg("options") = Options(),
          nb::call_guard<zub::ThreadExceptionState>(),
          generate_result_doc.c_str());
    // `cost_mode` has no default, so a caller must choose how distances are counted.
    // `.noconvert()` turns off implicit conversion: the argument has to be a StateGraphCostMode
    // already.
    m.def(tagged_function_name<T>("annotate_", "_state_graph").c_str(),
          &annotate<T>,
          nb::arg("context"),
          nb::arg("graph"),
          nb::arg("cost_mode").noconvert(),
          nb::call_guard<zub::ThreadExceptionState>(),
          annotate_doc.c_str());
}

// Other source files see only the declaration of the template, so the instances they link against
// have to be made here, one for each tag.
template void bind_state_graph_generation<qel::GroundTag>(nb::module_&);
template void bind_state_graph_generation<qel::LiftedTag>(nb::module_&);

}
