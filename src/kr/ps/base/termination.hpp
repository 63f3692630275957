#pragma once

// The answers of the structural termination tests of sketches: plain values,
// filled by the kr library and never changed afterwards. A copy duplicates the
// lists (views are handles) and shares the counterexample graph; a move leaves
// the source's lists and graph pointer empty. Every view in a result refers to
// the repository of the sketch that was tested.

#include "foundation/comparison.hpp"
#include "graphs/edge_cycle.hpp"
#include "graphs/static_graph.hpp"
#include "kr/ps/base/parse.hpp"
#include "kr/ps/base/sketch.hpp"
#include "kr/ps/termination_records.hpp"

#include <cstdint>
#include <memory>
#include <optional>
#include <tuple>
#include <variant>
#include <vector>

namespace talvo::kr::ps::base::dl
{

using RuleView = PolicyView<Rule<BaseFamilyTag>, PolicyRepository>;
using BooleanFeatureView = PolicyView<Feature<BaseFamilyTag, ps::dl::BooleanFeature>, PolicyRepository>;
using NumericalFeatureView = PolicyView<Feature<BaseFamilyTag, ps::dl::NumericalFeature>, PolicyRepository>;

enum class StructuralTerminationStatus : std::uint32_t
{
    TERMINATING = 0,
    NON_TERMINATING = 1,
};

enum class IncompleteStructuralTerminationStatus : std::uint32_t
{
    TERMINATING = 0,
    UNKNOWN = 1,
};

/// A vertex of a policy graph: two words whose meaning the kr library that
/// builds the graph decides. Equal when both words are; ordered by
/// `boolean_values`, then `numerical_values`, as unsigned numbers.
struct PolicyGraphVertexLabel : zub::comparison::Mixin<PolicyGraphVertexLabel>
{
    std::uint64_t boolean_values = 0;
    std::uint64_t numerical_values = 0;

    auto identifying_members() const noexcept { return std::tie(boolean_values, numerical_values); }
};

/// The counterexample of a failed sieve: edges labelled by the rules they
/// stand for. Made by the kr library, shared through a pointer, never changed.
using PolicyGraph = graphs::StaticGraph<PolicyGraphVertexLabel, RuleView>;

using SccStructuralTerminationResult = ps::dl::SccStructuralTerminationResult<BaseFamilyTag, PolicyRepository>;

struct SieveStructuralTerminationResult
{
    /// Empty when the sieve proved termination.
    std::shared_ptr<PolicyGraph> counterexample;
    std::vector<SccStructuralTerminationResult> scc_results;
    std::vector<RuleView> surviving_rules;

    bool is_terminating() const noexcept { return counterexample == nullptr; }
};

/// A change that a surviving rule makes (the decrease of a numerical or the
/// flip of a boolean) and the remaining rules that may undo it.
struct IncompleteBlockingReason
{
    std::variant<BooleanFeatureView, NumericalFeatureView> feature;
    std::vector<RuleView> opposing_rules;
};

struct IncompleteSurvivingRule
{
    RuleView rule;
    std::vector<IncompleteBlockingReason> blocking_reasons;
};

struct IncompleteStructuralTerminationResult
{
    IncompleteStructuralTerminationStatus status = IncompleteStructuralTerminationStatus::TERMINATING;
    std::vector<IncompleteSurvivingRule> surviving_rules;

    bool is_terminating() const noexcept { return status == IncompleteStructuralTerminationStatus::TERMINATING; }
};

struct StructuralTerminationResult
{
    StructuralTerminationStatus status = StructuralTerminationStatus::TERMINATING;
    std::optional<IncompleteStructuralTerminationResult> incomplete_result;
    std::optional<SieveStructuralTerminationResult> sieve_result;

    bool is_terminating() const noexcept { return status == StructuralTerminationStatus::TERMINATING; }
};

/// Made by the kr library. Decides whether the sketch terminates
/// structurally: with `use_incomplete_preprocessing`, the incomplete test
/// first (its result kept; a proof there is the answer), then the sieve over
/// the rules that survive it (all rules without the pre-test), unless the
/// sketch has more features than `max_features` or the sieve's own bounds
/// allow, which answers `NON_TERMINATING` without a sieve result.
/// `use_memory_scc_scope` changes nothing for sketches.
StructuralTerminationResult structural_termination(SketchView sketch, std::uint64_t max_features, bool use_incomplete_preprocessing, bool use_memory_scc_scope);

/// Made by the kr library. The sound but incomplete syntactic test alone.
IncompleteStructuralTerminationResult incomplete_structural_termination(SketchView sketch, bool use_memory_scc_scope);

}

namespace talvo::graphs
{
/// Compiled once, in the core library (termination.cpp).
extern template std::vector<EdgeIndex> find_edge_cycle<kr::ps::base::dl::PolicyGraph>(const kr::ps::base::dl::PolicyGraph&);
}
