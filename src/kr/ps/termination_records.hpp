#pragma once

// The termination records that every policy family shares: plain values,
// filled by the kr library and never changed afterwards. A copy duplicates
// the lists (views are handles) and shares the counterexample graph; a move
// leaves the source's lists and graph pointer empty.
//
// A family names its types in a record `T`: `RuleView`, `BooleanView`,
// `NumericalView` (views into its policy repository), `Graph` (the
// counterexample), `Status` and `IncompleteStatus` (enumerations with a
// member `TERMINATING`), and its `Family` tag and `Repository`.

#include "kr/ps/policy_types.hpp"
#include "kr/ps/repository.hpp"

#include <memory>
#include <optional>
#include <variant>
#include <vector>

namespace talvo::kr::ps::dl
{

/// What the sieve found in one strongly connected component: the features
/// whose change it used to cut the component's cycles.
template<typename F, typename R>
struct SccStructuralTerminationResult
{
    std::vector<PolicyView<Feature<F, BooleanFeature>, R>> booleans;
    std::vector<PolicyView<Feature<F, NumericalFeature>, R>> numericals;
};

/// A change that a surviving rule makes (the decrease of a numerical or the
/// flip of a boolean) and the remaining rules that may undo it.
template<typename T>
struct BasicIncompleteBlockingReason
{
    std::variant<typename T::BooleanView, typename T::NumericalView> feature;
    std::vector<typename T::RuleView> opposing_rules;
};

template<typename T>
struct BasicIncompleteSurvivingRule
{
    typename T::RuleView rule;
    std::vector<BasicIncompleteBlockingReason<T>> blocking_reasons;
};

template<typename T>
struct BasicIncompleteStructuralTerminationResult
{
    typename T::IncompleteStatus status = T::IncompleteStatus::TERMINATING;
    std::vector<BasicIncompleteSurvivingRule<T>> surviving_rules;

    bool is_terminating() const noexcept { return status == T::IncompleteStatus::TERMINATING; }
};

template<typename T>
struct BasicSieveStructuralTerminationResult
{
    /// Empty when the sieve proved termination.
    std::shared_ptr<typename T::Graph> counterexample;
    std::vector<SccStructuralTerminationResult<typename T::Family, typename T::Repository>> scc_results;
    std::vector<typename T::RuleView> surviving_rules;

    bool is_terminating() const noexcept { return counterexample == nullptr; }
};

template<typename T>
struct BasicStructuralTerminationResult
{
    typename T::Status status = T::Status::TERMINATING;
    std::optional<BasicIncompleteStructuralTerminationResult<T>> incomplete_result;
    std::optional<BasicSieveStructuralTerminationResult<T>> sieve_result;

    bool is_terminating() const noexcept { return status == T::Status::TERMINATING; }
};

}
