/*
 * Binds equivalence-graph generation: an options class and, for the ground and the lifted tag, a
 * result class with its generate function. A call turns the Python list of contexts into a vector
 * of shared handles, runs the library's generation with a signal check, and returns the result in
 * a shared handle. Python reads the graph and the state graph results as references into that
 * result, not as copies.
 */
#include "datasets/equivalence_graph_generation.hpp"
#include "datasets/python/bindings.hpp"
#include "datasets/python/tag_names.hpp"
#include "foundation/python/class_triple.hpp"
#include "foundation/python/signal_check.hpp"
#include "foundation/thread_exception_state.hpp"

#include <nanobind/stl/shared_ptr.h>
#include <nanobind/stl/vector.h>

#include <memory>
#include <utility>
#include <vector>

namespace talvo::python
{

// Must run before bind_equivalence_graph_generation: nanobind converts a default argument to a
// Python object while it defines the function, and the default of `options` there is an object of
// this class.
void bind_equivalence_graph_generation_options(nb::module_& m)
{
    using Options = datasets::EquivalenceGraphGenerationOptions;

    // The options getter hands out the field itself and keeps this object alive.
    nb::class_<Options> cls(m,
                            "EquivalenceGraphGenerationOptions",
                            "The options of equivalence-graph generation (generate_ground_equivalence_graph, "
                            "generate_lifted_equivalence_graph). Each option, with the default of a new object:\n\n"
                            "- state_graph_options (a new StateGraphGenerationOptions): the bounds of each task's state graph. "
                            "max_num_states and max_time bound each state graph's generation on its own: max_time is each "
                            "graph's own budget, not the call's, and the grouping of the states into classes that follows has "
                            "no bound.\n"
                            "- policy_mode (EquivalencePolicyMode.IDENTITY): which states share a vertex: IDENTITY, none (a "
                            "vertex per state); GI, those whose object graphs are isomorphic.");
    cls.def(nb::init<>());
    zub::python::bind_member_property(cls, "state_graph_options", &Options::state_graph_options);
    zub::python::bind_member_property(cls, "policy_mode", &Options::policy_mode);
}

namespace
{
// Each element shares ownership of its context, so the contexts stay alive through the call even
// if a signal handler empties the Python list meanwhile.
template<typename T>
using Contexts = std::vector<std::shared_ptr<datasets::TaskSearchContext<T>>>;

/// Calls the library form with or without a colour repository and moves the
/// result into a shared handle, which the new Python object stores.
template<typename T>
std::shared_ptr<datasets::EquivalenceGraphConstructionResult<T>>
generate(Contexts<T> contexts, const datasets::EquivalenceGraphGenerationOptions& options, datasets::ColorRepository* color_repository)
{
    // `color_repository` is null when Python passes None or leaves it out; the form without a
    // repository is then called, as there is nothing to dereference. Both forms get a signal check
    // of their own call, and an exception raised through it leaves this function before a result
    // exists.
    auto result = color_repository ? datasets::generate_equivalence_graph<T>(contexts, options, *color_repository, zub::python::signal_check())
                                   : datasets::generate_equivalence_graph<T>(contexts, options, zub::python::signal_check());
    return std::make_shared<datasets::EquivalenceGraphConstructionResult<T>>(std::move(result));
}

// Returns a plain pointer, so the result goes on owning the graph; the property's
// reference_internal policy keeps the result alive as long as the Python graph object. A null
// pointer would reach Python as None.
template<typename T>
const datasets::EquivalenceGraph* result_graph(const datasets::EquivalenceGraphConstructionResult<T>& result)
{
    return result.graph.get();
}

// The vector itself is not bound, so Python code that loops over get_state_graph_result takes its
// bound from this count.
template<typename T>
std::uint64_t num_state_graph_results(const datasets::EquivalenceGraphConstructionResult<T>& result)
{
    return result.state_graph_results.size();
}
}

// Registers the result class and the function that returns it for one tag. The tag is worked into
// names and texts alike: the ground instance defines generate_ground_equivalence_graph, the lifted
// one generate_lifted_equivalence_graph.
template<typename T>
void bind_equivalence_graph_generation(nb::module_& m)
{
    using Result = datasets::EquivalenceGraphConstructionResult<T>;

    // No constructor: results come from generation only. What a result hands
    // out refers into it and keeps it alive.
    const auto result_doc = tagged_text<T>("What generate_{1}_equivalence_graph returns: `graph`, the EquivalenceGraph, whose labels name a "
                                           "state graph by its position and a vertex of it, and the {0}StateGraphGenerationResult of each "
                                           "task (get_state_graph_result(index), in the order of the contexts).");
    nb::class_<Result>(m, tagged_name<T>("EquivalenceGraphConstructionResult").c_str(), result_doc.c_str())
        .def_prop_ro("graph", &result_graph<T>, nb::rv_policy::reference_internal)
        .def("get_num_state_graph_results", &num_state_graph_results<T>)
        .def("get_state_graph_result", &Result::get_state_graph_result, nb::arg("index"), nb::rv_policy::reference_internal);

    // The text promises how soon an interrupt takes effect and what remains after it, which the
    // library's generation decides. A new long step there without a signal check would make this
    // text untrue.
    const auto generate_doc = tagged_text<T>("Takes a list of {0}TaskSearchContext, generates the state graph of each task under "
                                             "`options.state_graph_options` and an equivalence graph over them, with a vertex per class of "
                                             "states that `options.policy_mode` holds equivalent; returns a "
                                             "{0}EquivalenceGraphConstructionResult. A `color_repository`, when given, keeps the colours it "
                                             "adds. The bounds of `options.state_graph_options` hold for each state graph's generation "
                                             "alone (max_time is each graph's own budget, not the call's): grouping the states into classes "
                                             "that follows has no time limit. Runs with the interpreter lock held, and runs Python's signal "
                                             "handlers at most every 0.1 s: as generate_{1}_state_graph does while each state graph is made, "
                                             "then before each state is grouped into its class and before each canonical form (GI), and "
                                             "while the equivalence graph is built. Ctrl-C, or any exception that a handler "
                                             "raises, ends the call within about 0.1 s plus the step under way (in the grouping, one state's "
                                             "colour refinement or canonical form, a few tenths of a millisecond for a state of gripper here "
                                             "but exponential in the worst case; at the end, the building of the equivalence graph's backward "
                                             "edges, about 0.05 s for the 5 million edges of gripper with 19 balls here) and passes unchanged "
                                             "(KeyboardInterrupt alone); nothing of "
                                             "the result is kept, the colours added by then stay in `color_repository`, and the same call "
                                             "made again gives what a fresh context gives.");
    // The default options object is made once, here, and serves each call that leaves `options`
    // out; `generate` takes it by const reference. `.none()` is needed because nanobind otherwise
    // refuses None for an argument of a bound class.
    m.def(tagged_function_name<T>("generate_", "_equivalence_graph").c_str(),
          &generate<T>,
          nb::arg("contexts"),
          nb::arg("options") = datasets::EquivalenceGraphGenerationOptions(),
          nb::arg("color_repository").none() = nb::none(),
          nb::call_guard<zub::ThreadExceptionState>(),
          generate_doc.c_str());
}

// The template is defined in this source file, so callers elsewhere can link only against the tags
// instantiated here; a further tag needs a line of its own.
template void bind_equivalence_graph_generation<qel::GroundTag>(nb::module_&);
template void bind_equivalence_graph_generation<qel::LiftedTag>(nb::module_&);

}
