/*
 * Binds the Python functions that search for a proof of a module program, one for the ground and
 * one for the lifted tag. A single template makes both: it derives the function name and the
 * docstring from the tag and routes the call through `SearchEntry` to `find_solution`. The
 * docstring joins a fixed text with a paragraph on the call depth limit.
 */
#include "datasets/python/tag_names.hpp"
#include "kr/ps/ext/execution/successor_expander.hpp"
#include "kr/ps/ext/python/bindings.hpp"
#include "kr/ps/ext/python/call_depth_text.hpp"
#include "kr/ps/python/search_entry.hpp"

namespace talvo::python
{

namespace
{
// `{0}` stands for the tag's part of the class names and is filled in by `tagged_text<T>`, so one
// text serves both functions. The closing newline separates it from the call-depth paragraph
// appended to it.
constexpr const char* search_doc =
    "Takes a {0}TaskContext, a ModuleProgram made in its domain context's ext_repository and {0}ModuleProgramSearchOptions, "
    "runs the program on the task and searches its execution states for a proof; returns a {0}ModuleProgramProofResults, "
    "which holds the plan and keeps the task context and the program alive.\n"
    "The search runs without the interpreter lock, on a copy of the options. While it runs, the task context's search "
    "context is marked busy: a second search over it, its successor expanders, evaluation contexts of its execution "
    "repositories and feature evaluation on them raise RuntimeError. So does, from another thread, every write into the "
    "program's Ext policy repository and that of the options' classifier (parsing or a factory into them, get_or_create, "
    "and clear of them or of their constructor repositories); reading them stays allowed.\n"
    "After max_time the call returns by the time that the step under way (the rule tests of one successor, say), making the "
    "results and freeing the search's tables take, which grows with the execution states met (see the options' max_time: "
    "0.002 s after it on gripper with 4,000 balls, 0.5 s after 15 s for 700,000 execution states). Ctrl-C's handler runs "
    "at the search's next check of the interrupt hook, which comes about every 100 ms at one of the checks of max_time that "
    "read the clock (before each expansion and at each successor tested with the rules): 0.05-0.06 s after a signal that "
    "comes halfway between two, on gripper with 4,000 and 6,000 balls, whose expansions take seconds. KeyboardInterrupt "
    "reaches the caller once the search has freed its tables, without making results: 0.13 s after the handler for 700,000 "
    "execution states.\n";

// Built at run time, with the limit set between the two pieces, so the documented number need not
// be repeated here by hand.
std::string call_depth_doc()
{
    return with_call_depth_limit("A call stack holds at most ",
                                 " frames: a call from a frame whose stack holds as many is not made, and the run is cut there. The states "
                                 "where a call was cut are listed in open_states, not in deadend_states, and a search that finds no solution "
                                 "after a cut answers OUT_OF_STATES, as at max_num_states, not FAILURE.");
}

/// The search function of tag T; the results keep the task context and the
/// program alive, whose repositories their graph's labels view.
template<typename T>
void bind_search_function(nb::module_& m)
{
    // The name and docstring are temporaries; they live until the whole `def` call ends, and
    // nanobind copies both while creating the function. The results keep arguments 1 and 2 alive,
    // but not the options, because the search works on its own copy of them.
    m.def(tagged_function_name<T>("find_", "_solution").c_str(),
          &SearchEntry<&kr::ps::ext::find_solution<T>, SearchStorage::task_context>::call,
          nb::arg("task_context"),
          nb::arg("program"),
          nb::arg("options"),
          nb::keep_alive<0, 1>(),
          nb::keep_alive<0, 2>(),
          (tagged_text<T>(search_doc) + call_depth_doc()).c_str());
}
}

void bind_module_program_search_functions(nb::module_& m)
{
    // Ground comes before lifted, the same order in which `bind_module_program_execution` binds
    // the classes of the two tags.
    bind_search_function<qel::GroundTag>(m);
    bind_search_function<qel::LiftedTag>(m);
}

}
