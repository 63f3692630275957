#pragma once

// The answers of the structural termination tests of modules and module
// programs: the shared records of termination_records.hpp and the two
// program-level records, plain values as those are. Every view in a result
// refers to the repository of the module or program that was tested.

#include "foundation/comparison.hpp"
#include "graphs/edge_cycle.hpp"
#include "graphs/static_graph.hpp"
#include "kr/ps/ext/memory_state.hpp"
#include "kr/ps/ext/module.hpp"
#include "kr/ps/ext/program.hpp"
#include "kr/ps/ext/rule_variant.hpp"
#include "kr/ps/repository.hpp"
#include "kr/ps/termination_records.hpp"

#include <cstdint>
#include <tuple>
#include <vector>

namespace talvo::kr::ps::ext::dl
{

using TerminationRepository = ps::Repository<ExtFamilyTag>;
using RuleVariantView = PolicyView<ps::Rule<ExtFamilyTag>, TerminationRepository>;
using MemoryStateView = PolicyView<MemoryState, TerminationRepository>;
using BooleanFeatureView = PolicyView<Feature<ExtFamilyTag, ps::dl::BooleanFeature>, TerminationRepository>;
using NumericalFeatureView = PolicyView<Feature<ExtFamilyTag, ps::dl::NumericalFeature>, TerminationRepository>;
using TestedModuleView = PolicyView<Module, TerminationRepository>;
using TestedProgramView = PolicyView<ModuleProgram, TerminationRepository>;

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

/// A vertex of a module policy graph: two words whose meaning the kr library
/// that builds the graph decides, and a memory state of the module. Ordered
/// by `boolean_values`, then `numerical_values` (unsigned), then the memory
/// state (its index, then its repository's index).
struct ModulePolicyGraphVertexLabel : zub::comparison::Mixin<ModulePolicyGraphVertexLabel>
{
    std::uint64_t boolean_values = 0;
    std::uint64_t numerical_values = 0;
    MemoryStateView memory_state;

    auto identifying_members() const noexcept { return std::tie(boolean_values, numerical_values, memory_state); }
};

/// The counterexample of a failed sieve: edges labelled by the rule variants
/// they stand for. Made by the kr library, shared through a pointer, never
/// changed.
using ModulePolicyGraph = graphs::StaticGraph<ModulePolicyGraphVertexLabel, RuleVariantView>;

/// The types the shared termination records of termination_records.hpp are
/// made of, for modules.
struct TerminationTypes
{
    using Family = ExtFamilyTag;
    using Repository = TerminationRepository;
    using RuleView = RuleVariantView;
    using BooleanView = BooleanFeatureView;
    using NumericalView = NumericalFeatureView;
    using Graph = ModulePolicyGraph;
    using Status = StructuralTerminationStatus;
    using IncompleteStatus = IncompleteStructuralTerminationStatus;
};

using SccStructuralTerminationResult = ps::dl::SccStructuralTerminationResult<ExtFamilyTag, TerminationRepository>;
using IncompleteBlockingReason = ps::dl::BasicIncompleteBlockingReason<TerminationTypes>;
using IncompleteSurvivingRule = ps::dl::BasicIncompleteSurvivingRule<TerminationTypes>;
using ModuleIncompleteStructuralTerminationResult = ps::dl::BasicIncompleteStructuralTerminationResult<TerminationTypes>;
using ModuleSieveStructuralTerminationResult = ps::dl::BasicSieveStructuralTerminationResult<TerminationTypes>;
using ModuleStructuralTerminationResult = ps::dl::BasicStructuralTerminationResult<TerminationTypes>;

/// A program-level answer: the answers of the program's modules, and the
/// call rules that decide it.
template<typename Status, typename ModuleResult>
struct BasicModuleProgramTerminationResult
{
    Status status = Status::TERMINATING;
    std::vector<ModuleResult> module_results;
    std::vector<RuleVariantView> recursive_call_rules;

    bool is_terminating() const noexcept { return status == Status::TERMINATING; }
};

/// `recursive_call_rules`: the call rules on cycles of the call graph between
/// modules.
using ModuleProgramStructuralTerminationResult = BasicModuleProgramTerminationResult<StructuralTerminationStatus, ModuleStructuralTerminationResult>;
/// `recursive_call_rules`: the recursive and the unresolved call rules.
using ModuleProgramIncompleteStructuralTerminationResult =
    BasicModuleProgramTerminationResult<IncompleteStructuralTerminationStatus, ModuleIncompleteStructuralTerminationResult>;

/// Made by the kr library. Decides whether the module terminates
/// structurally: with `use_incomplete_preprocessing`, the incomplete test
/// first (its result kept; a proof there is the answer), then the sieve over
/// the rule variants that survive it, unless the module has more features
/// than `max_features` or the sieve's own bounds allow, which answers
/// `NON_TERMINATING` without a sieve result. `use_memory_scc_scope` lets the
/// incomplete test eliminate the rules that leave a strongly connected
/// component of the module's memory states.
ModuleStructuralTerminationResult structural_termination(TestedModuleView module, std::uint64_t max_features, bool use_incomplete_preprocessing, bool use_memory_scc_scope);

/// Made by the kr library. Every module of the program, then the call graph
/// between them: `TERMINATING` only when every module does, every callee
/// is one of the program's modules and no call lies on a cycle.
ModuleProgramStructuralTerminationResult structural_termination(TestedProgramView program, std::uint64_t max_features, bool use_incomplete_preprocessing, bool use_memory_scc_scope);

/// Made by the kr library. The sound but incomplete syntactic test alone.
ModuleIncompleteStructuralTerminationResult incomplete_structural_termination(TestedModuleView module, bool use_memory_scc_scope);

/// Made by the kr library. The incomplete test of every module; recursive
/// and unresolved calls leave the answer `UNKNOWN`.
ModuleProgramIncompleteStructuralTerminationResult incomplete_structural_termination(TestedProgramView program, bool use_memory_scc_scope);

}

namespace talvo::graphs
{
/// Compiled once, in the core library (termination.cpp).
extern template std::vector<EdgeIndex> find_edge_cycle<kr::ps::ext::dl::ModulePolicyGraph>(const kr::ps::ext::dl::ModulePolicyGraph&);
}
