#pragma once

// The Python classes of the structural termination answers and of their
// policy graphs, generic over the records: the sketch records and their
// module twins have the same members and differ in the rule views and
// vertex labels they hold. Every record is read-only and has no constructor
// (foundation/python/record_binder.hpp); `is_terminating` is a method.

#include "foundation/python/comparisons.hpp"
#include "foundation/python/count_argument.hpp"
#include "foundation/python/record_binder.hpp"
#include "graphs/python/container_binder.hpp"
#include "graphs/python/graph_class.hpp"
#include "kr/ps/read_mark.hpp"
#include "kr/ps/repository.hpp"
#include "kr/python/call_without_lock.hpp"

#include <nanobind/nanobind.h>
#include <nanobind/stl/string.h>

#include <cstdint>
#include <string>

namespace talvo::kr::ps::python
{
namespace nb = nanobind;

template<auto Test>
struct TerminationEntry;

/// The structural termination test `Test` of a sketch, module or program
/// (`tested`) called from Python: a tested policy made before its
/// repository's last clear is refused (`zub::View::require_current`), the
/// tested policy's repository and its
/// constructor repository are marked read (writes into them are refused with
/// `RuntimeError`) and the test runs without the interpreter lock, so other
/// threads run meanwhile and Ctrl-C stops it with `KeyboardInterrupt`.
template<typename Result, typename View, typename... Parameters, Result (*Test)(View, Parameters...)>
struct TerminationEntry<Test>
{
    static Result call(View tested, Parameters... parameters)
    {
        tested.require_current();
        const PolicyReadMark mark(tested.get_repository());
        return talvo::python::call_without_lock([&] { return Test(tested, parameters...); });
    }
};

/// The full structural termination test `Test` (tested, `max_features`,
/// `use_incomplete_preprocessing`, `use_memory_scc_scope`) called from Python
/// as `TerminationEntry` calls it, `max_features` converted here so that a
/// refused one (negative, too large, not an int, None) raises a `TypeError`
/// that names it.
template<auto Test>
struct StructuralTerminationEntry;

template<typename Result, typename View, Result (*Test)(View, std::uint64_t, bool, bool)>
struct StructuralTerminationEntry<Test>
{
    static Result call(View tested, talvo::python::CountArgument max_features, bool use_incomplete_preprocessing, bool use_memory_scc_scope)
    {
        const std::uint64_t limit = talvo::python::count_of(max_features, "structural_termination", "max_features");
        return TerminationEntry<Test>::call(tested, limit, use_incomplete_preprocessing, use_memory_scc_scope);
    }
};

/// The signature of `structural_termination` over `Tested` (the argument
/// `tested`) answering `Result`, written out as the runtime renders the
/// typed function, so that `max_features` lets None reach the entry without
/// reading "int | None"; both classes are bound already.
template<typename Tested, typename Result>
std::string structural_termination_signature(const char* tested)
{
    const auto path = [](nb::handle cls) { return nb::cast<std::string>(cls.attr("__module__")) + "." + nb::cast<std::string>(cls.attr("__qualname__")); };
    return "def structural_termination(" + std::string(tested) + ": " + path(nb::type<Tested>())
           + ", max_features: int = 10, use_incomplete_preprocessing: bool = True, use_memory_scc_scope: bool = True) -> " + path(nb::type<Result>());
}

/// A record that gives a verdict: its read-only `members`, then the method
/// `is_terminating`.
template<typename Record, typename... Values>
void bind_verdict_record(nb::handle scope, const char* name, const zub::python::RecordMember<Record, Values>&... members)
{
    auto cls = zub::python::bind_record(scope, name, members...);
    zub::python::bind_method_of<Record>(cls, "is_terminating", [](const Record& record) { return record.is_terminating(); });
}

/// A vertex label of a policy graph: its read-only `members`, then the five
/// comparisons, which leave the class unhashable; no text.
template<typename Label, typename... Values>
void bind_policy_graph_label(nb::handle scope, const char* name, const zub::python::RecordMember<Label, Values>&... members)
{
    auto cls = zub::python::bind_record(scope, name, members...);
    zub::python::bind_comparisons(cls);
}

/// A policy graph: the read-only label graph without constructor, handed out
/// through shared pointers.
template<typename Graph>
void bind_policy_graph(nb::handle scope, const char* name)
{
    auto cls = graphs::python::graph_class<Graph>(scope, name);
    graphs::python::bind_label_graph_methods(cls, graphs::python::EmptyConstructor::without);
}

template<typename Scc>
void bind_scc_termination_result(nb::handle scope, const char* name)
{
    using zub::python::record_member;
    zub::python::bind_record(scope, name, record_member("booleans", &Scc::booleans), record_member("numericals", &Scc::numericals));
}

template<typename Sieve>
void bind_sieve_termination_result(nb::handle scope, const char* name)
{
    using zub::python::record_member;
    bind_verdict_record(scope,
                        name,
                        record_member("scc_results", &Sieve::scc_results),
                        record_member("counterexample", &Sieve::counterexample),
                        record_member("surviving_rules", &Sieve::surviving_rules));
}

template<typename Result>
void bind_termination_result(nb::handle scope, const char* name)
{
    using zub::python::record_member;
    bind_verdict_record(scope,
                        name,
                        record_member("status", &Result::status),
                        record_member("incomplete_result", &Result::incomplete_result),
                        record_member("sieve_result", &Result::sieve_result));
}

/// The blocking reason of an incomplete test, `feature` and `opposing_rules`
/// documented by `feature_doc` and `opposing_rules_doc`.
template<typename Reason>
void bind_blocking_reason(nb::handle scope, const char* name, const char* feature_doc, const char* opposing_rules_doc)
{
    using zub::python::record_member;
    zub::python::bind_record(
        scope, name, record_member("feature", &Reason::feature, feature_doc), record_member("opposing_rules", &Reason::opposing_rules, opposing_rules_doc));
}

template<typename Survivor>
void bind_surviving_rule(nb::handle scope, const char* name)
{
    using zub::python::record_member;
    zub::python::bind_record(scope, name, record_member("rule", &Survivor::rule), record_member("blocking_reasons", &Survivor::blocking_reasons));
}

template<typename Result>
void bind_incomplete_termination_result(nb::handle scope, const char* name)
{
    using zub::python::record_member;
    bind_verdict_record(scope, name, record_member("status", &Result::status), record_member("surviving_rules", &Result::surviving_rules));
}

/// A program-level answer: its status, the answers for its modules and the
/// call rules that decide it.
template<typename Result>
void bind_program_termination_result(nb::handle scope, const char* name)
{
    using zub::python::record_member;
    bind_verdict_record(scope,
                        name,
                        record_member("status", &Result::status),
                        record_member("module_results", &Result::module_results),
                        record_member("recursive_call_rules", &Result::recursive_call_rules));
}

}
