#pragma once

#include "core/task_layer.hpp"

#include <optional>

namespace qel::core
{
/// Whether the condition reads nothing the state decides (static atoms hold
/// by construction and are not tested at run time).
bool reads_no_state(const GroundCondition& condition);

/// Whether the expression reads static function terms only.
bool is_constant(const GroundExpression& expression);

/// NaN where a function term has no value.
double evaluate(const TaskLayer& layer, const GroundExpression& expression, const planning::StateData& state);

/// A comparison reading an undefined value is false.
bool constraint_holds(const TaskLayer& layer, const GroundConstraint& constraint, const planning::StateData& state);

/// Fluent, derived and numeric parts; static literals too when `check_static`.
bool condition_holds(const TaskLayer& layer, const GroundCondition& condition, const planning::StateData& state, bool check_static);

/// The precondition holds and no active effect reads an undefined value.
bool is_applicable(const TaskLayer& layer, const GroundAction& action, const planning::StateData& state);

struct Successor
{
    planning::StateData state;  ///< derived atoms not yet evaluated
    double cost = 0.0;
};

/// The successor of an applicable action, or nothing when the precondition
/// fails or an active effect reads an undefined value. Effects read the source
/// state; additions win over deletions of the same atom.
std::optional<Successor> apply(const TaskLayer& layer, const GroundAction& action, const planning::StateData& state);

/// `apply` writing into `successor`, whose buffers are reused; false where
/// `apply` gives nothing, and `successor` is then unspecified.
bool apply_into(const TaskLayer& layer, const GroundAction& action, const planning::StateData& state, Successor& successor);
}
