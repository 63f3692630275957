#pragma once

#include "core/task_layer.hpp"

#include <span>
#include <vector>

// What grows the task's tables runs inside `TaskLayer::grow`.
namespace qel::core
{
/// Objects of the terms under a full binding.
std::vector<std::uint32_t> ground_terms(const std::vector<TermRef>& terms, const std::vector<std::uint32_t>& binding);

GroundCondition ground_condition(TaskLayer& layer, const ConditionSchema& condition, const std::vector<std::uint32_t>& binding);

GroundExpression ground_expression(TaskLayer& layer, const Expression& expression, const std::vector<std::uint32_t>& binding);

/// The ground action of schema `schema` with these parameter objects, made on
/// first request. Its effects include every instance of the `forall` effects
/// whose static conditions hold. An action whose cost the objects alone fix
/// and which is negative is refused (see `TaskLayer::fail_negative_cost`).
/// Made whole or not at all: where it throws, the task holds no action of
/// these parameters, and the atoms and function terms interned for it are
/// those that making it again interns first, in the same order.
std::uint32_t instantiate_action(TaskLayer& layer, std::uint32_t schema, std::span<const std::uint32_t> parameters);

/// The ground axiom of a full binding of the axiom's variables, made on first
/// request, whole or not at all as an action is.
std::uint32_t instantiate_axiom(TaskLayer& layer, std::uint32_t axiom, std::span<const std::uint32_t> binding);
}
