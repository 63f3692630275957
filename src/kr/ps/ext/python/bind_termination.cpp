/*
 * Registers the termination tests for Python together with the classes of their answers. The
 * enumerations and result classes come first and the functions last, so that the types a function
 * returns are already known when it is defined. Each of the two function names has two overloads,
 * told apart by whether the first argument is a module or a program. All four overloads share one
 * lifetime policy, which keeps that argument alive as long as the returned result, and one default
 * for the memory-scope flag.
 */
#include "kr/ps/ext/python/bindings.hpp"
#include "kr/ps/ext/termination.hpp"
#include "kr/ps/python/termination_binder.hpp"

#include <nanobind/stl/vector.h>

#include <cstdint>

namespace talvo::python
{

// The structural termination tests of modules and module programs and the
// classes of their answers, in their order in `kr.ps.ext.dl`; the module
// policy graph and its label come in between (bind_policy_graph.cpp).
void bind_ext_module_termination(nb::module_& m)
{
    using namespace kr::ps::ext::dl;
    using namespace kr::ps::python;
    // The views in a result point into the repository that the tested module
    // or program keeps alive.
    const auto keeps_argument = nb::keep_alive<0, 1>();

    nb::enum_<StructuralTerminationStatus>(m, "StructuralTerminationStatus")
        .value("TERMINATING", StructuralTerminationStatus::TERMINATING)
        .value("NON_TERMINATING", StructuralTerminationStatus::NON_TERMINATING);
    // The second value is UNKNOWN, not NON_TERMINATING: the incomplete proof is sound, so success
    // establishes termination, but failure to find a proof settles nothing.
    nb::enum_<IncompleteStructuralTerminationStatus>(m, "IncompleteStructuralTerminationStatus")
        .value("TERMINATING", IncompleteStructuralTerminationStatus::TERMINATING)
        .value("UNKNOWN", IncompleteStructuralTerminationStatus::UNKNOWN);
    bind_blocking_reason<IncompleteBlockingReason>(m, "IncompleteBlockingReason", nullptr, nullptr);
    bind_surviving_rule<IncompleteSurvivingRule>(m, "IncompleteSurvivingRule");
    bind_incomplete_termination_result<ModuleIncompleteStructuralTerminationResult>(m, "ModuleIncompleteStructuralTerminationResult");
    bind_program_termination_result<ModuleProgramIncompleteStructuralTerminationResult>(m, "ModuleProgramIncompleteStructuralTerminationResult");
    bind_module_policy_graph(m);
    bind_scc_termination_result<SccStructuralTerminationResult>(m, "SccStructuralTerminationResult");
    bind_sieve_termination_result<ModuleSieveStructuralTerminationResult>(m, "ModuleSieveStructuralTerminationResult");
    bind_termination_result<ModuleStructuralTerminationResult>(m, "ModuleStructuralTerminationResult");
    bind_program_termination_result<ModuleProgramStructuralTerminationResult>(m, "ModuleProgramStructuralTerminationResult");

    // `.none()` lets a caller pass None as well as a number, while leaving the argument out gives
    // 10. The wrapped functions take a plain `std::uint64_t`, so they never see None itself.
    const auto max_features = nb::arg("max_features").none() = std::uint64_t { 10 };
    const auto use_incomplete_preprocessing = nb::arg("use_incomplete_preprocessing") = true;
    const auto use_memory_scc_scope = nb::arg("use_memory_scc_scope") = true;
    // `nb::sig` is handed only a pointer, so the string must outlive the `m.def` call below; a
    // named local does.
    const std::string module_signature = structural_termination_signature<TestedModuleView, ModuleStructuralTerminationResult>("module");
    // The cast selects the module overload, and as a template argument it gives that overload its
    // own `call` function. The argument names are matched by position: both flags are bool, so
    // swapping them would still compile and silently exchange their meanings.
    m.def("structural_termination",
          &StructuralTerminationEntry<static_cast<ModuleStructuralTerminationResult (*)(TestedModuleView, std::uint64_t, bool, bool)>(&structural_termination)>::call,
          nb::sig(module_signature.c_str()),
          nb::arg("module"),
          max_features,
          use_incomplete_preprocessing,
          use_memory_scc_scope,
          keeps_argument,
          "Decide structural termination with configurable feature limit and optional memory-SCC-scoped incomplete preprocessing.\n\n"
          "A test cut short by its limits (more features than max_features or the sieve takes) answers NON_TERMINATING with "
          "sieve_result None; a cycle the sieve cannot cut answers NON_TERMINATING with a sieve_result that holds the counterexample. "
          "The test runs without the interpreter lock; Ctrl-C stops it.");
    const std::string program_signature = structural_termination_signature<TestedProgramView, ModuleProgramStructuralTerminationResult>("program");
    // Shares its Python name with the overload above, but its first keyword is `program`, so a
    // call with `module=` can match only the other one.
    m.def("structural_termination",
          &StructuralTerminationEntry<static_cast<ModuleProgramStructuralTerminationResult (*)(TestedProgramView, std::uint64_t, bool, bool)>(&structural_termination)>::call,
          nb::sig(program_signature.c_str()),
          nb::arg("program"),
          max_features,
          use_incomplete_preprocessing,
          use_memory_scc_scope,
          keeps_argument,
          "Conservatively decide structural termination of a module program, including inter-module call graph cycles.\n\n"
          "Each entry of module_results is a module's answer: NON_TERMINATING with sieve_result None where that module's test was "
          "cut short by its limits. The test runs without the interpreter lock; Ctrl-C stops it.");
    // `nb::overload_cast` picks the function by its parameter types. There is no feature limit or
    // preprocessing flag here, only the scope flag, which defaults to True.
    m.def("incomplete_structural_termination",
          nb::overload_cast<TestedModuleView, bool>(&incomplete_structural_termination),
          nb::arg("module"),
          use_memory_scc_scope,
          keeps_argument,
          "Apply the sound incomplete termination proof within residual memory SCCs by default.");
    // The policy applies here too: the result keeps the program alive, not the separate modules a
    // caller may hold.
    m.def("incomplete_structural_termination",
          nb::overload_cast<TestedProgramView, bool>(&incomplete_structural_termination),
          nb::arg("program"),
          use_memory_scc_scope,
          keeps_argument,
          "Apply the incomplete proof to every module using residual memory SCCs by default and reject recursive or unresolved calls.");
}

}
