#pragma once

// The answers of the structural termination tests of sketches (the shared
// records of termination_records.hpp). Every view in a result refers to the
// repository of the sketch that was tested.

#include "foundation/comparison.hpp"
#include "graphs/edge_cycle.hpp"
#include "graphs/static_graph.hpp"
#include "kr/ps/base/parse.hpp"
#include "kr/ps/base/sketch.hpp"
#include "kr/ps/termination_records.hpp"

#include <cstdint>
#include <tuple>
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

/// The types the shared termination records of termination_records.hpp are
/// made of, for sketches.
struct TerminationTypes
{
    using Family = BaseFamilyTag;
    using Repository = PolicyRepository;
    using RuleView = dl::RuleView;
    using BooleanView = BooleanFeatureView;
    using NumericalView = NumericalFeatureView;
    using Graph = PolicyGraph;
    using Status = StructuralTerminationStatus;
    using IncompleteStatus = IncompleteStructuralTerminationStatus;
};

using SccStructuralTerminationResult = ps::dl::SccStructuralTerminationResult<BaseFamilyTag, PolicyRepository>;
using IncompleteBlockingReason = ps::dl::BasicIncompleteBlockingReason<TerminationTypes>;
using IncompleteSurvivingRule = ps::dl::BasicIncompleteSurvivingRule<TerminationTypes>;
using IncompleteStructuralTerminationResult = ps::dl::BasicIncompleteStructuralTerminationResult<TerminationTypes>;
using SieveStructuralTerminationResult = ps::dl::BasicSieveStructuralTerminationResult<TerminationTypes>;
using StructuralTerminationResult = ps::dl::BasicStructuralTerminationResult<TerminationTypes>;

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
