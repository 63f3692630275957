/*
 * Declares the native types of the planning values and maps each library class to its own at
 * compile time. Generic code that names a class through `declaration_of` gets the address of the
 * matching object, which is defined once in the source unit. A specialization must be declared
 * before the first use that would instantiate it, so units that look up these classes include this
 * header first.
 */
#pragma once

// The values of the planning library that have no table: domains, tasks,
// search tasks, labeled nodes and plans. Their classes carry `Fields`; their
// values always fail to serialize.

#include "qel/formalism/planning/planning_domain.hpp"
#include "qel/formalism/planning/planning_task.hpp"
#include "qel/planning/node.hpp"
#include "qel/planning/task.hpp"
#include "serialization/native_type.hpp"

namespace zub::serialization::types
{

// A namespace-scope `const` has internal linkage by default; `extern` here gives the definitions,
// which see this header, external linkage.
extern NativeType const planning_domain;
extern NativeType const lifted_planning_task;
extern NativeType const ground_planning_task;
extern NativeType const ground_search_task;
extern NativeType const lifted_search_task;
extern NativeType const ground_labeled_node;
extern NativeType const lifted_labeled_node;
extern NativeType const ground_plan;
extern NativeType const lifted_plan;

}

namespace zub::serialization
{
template<>
inline constexpr NativeType const* declaration_of<qel::formalism::planning::PlanningDomain> = &types::planning_domain;
// Every specialization has the same pointer type, so the compiler would accept a swapped ground
// and lifted pair: check the tag against the object's name.
template<>
inline constexpr NativeType const* declaration_of<qel::formalism::planning::PlanningTask<qel::LiftedTag>> = &types::lifted_planning_task;
template<>
inline constexpr NativeType const* declaration_of<qel::formalism::planning::PlanningTask<qel::GroundTag>> = &types::ground_planning_task;
template<>
inline constexpr NativeType const* declaration_of<qel::planning::Task<qel::GroundTag>> = &types::ground_search_task;
template<>
inline constexpr NativeType const* declaration_of<qel::planning::Task<qel::LiftedTag>> = &types::lifted_search_task;
template<>
inline constexpr NativeType const* declaration_of<qel::planning::LabeledNode<qel::GroundTag>> = &types::ground_labeled_node;
template<>
inline constexpr NativeType const* declaration_of<qel::planning::LabeledNode<qel::LiftedTag>> = &types::lifted_labeled_node;
template<>
inline constexpr NativeType const* declaration_of<qel::planning::Plan<qel::GroundTag>> = &types::ground_plan;
template<>
inline constexpr NativeType const* declaration_of<qel::planning::Plan<qel::LiftedTag>> = &types::lifted_plan;
}
