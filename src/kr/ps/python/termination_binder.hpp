#pragma once

// The Python classes of the structural termination answers and of their
// policy graphs, generic over the records: the sketch records and their
// module twins have the same members and differ in the rule views and
// vertex labels they hold. Every record is read-only and has no constructor
// (foundation/python/record_binder.hpp); `is_terminating` is a method.

#include "foundation/python/comparisons.hpp"
#include "foundation/python/record_binder.hpp"
#include "graphs/python/container_binder.hpp"
#include "graphs/python/graph_class.hpp"
#include "kr/ps/read_mark.hpp"
#include "kr/ps/repository.hpp"
#include "kr/python/call_without_lock.hpp"

#include <nanobind/nanobind.h>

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
