/*
 * Defines the native types of planning values that have named columns but no table, and lists them
 * in one group. Each definition pairs a library class with a column array, and ground and lifted
 * variants share an array because their column names are the same. The group list also takes in
 * the two search-node types, which are defined elsewhere.
 */
#include "serialization/types/planning_values.hpp"
#include "serialization/types/groups.hpp"
#include "serialization/types/planning_states.hpp"

namespace zub::serialization::types
{

namespace
{
using qel::GroundTag;
using qel::LiftedTag;

constexpr Column domain_columns[] = { name_only("domain"), name_only("path") };
constexpr Column planning_task_columns[] = { name_only("task"), name_only("domain"), name_only("path") };
constexpr Column search_task_columns[] = { name_only("formalism_task") };
constexpr Column labeled_node_columns[] = { name_only("label"), name_only("node") };
constexpr Column plan_columns[] = { name_only("start_node"), name_only("labeled_succ_nodes"), name_only("length"), name_only("cost") };
}

// `constinit` requires constant initialization, so these objects are complete before any dynamic
// initializer can reach them through `declaration_of`.
constinit NativeType const planning_domain = no_table_type<qel::formalism::planning::PlanningDomain>(domain_columns);
constinit NativeType const lifted_planning_task = no_table_type<qel::formalism::planning::PlanningTask<LiftedTag>>(planning_task_columns);
constinit NativeType const ground_planning_task = no_table_type<qel::formalism::planning::PlanningTask<GroundTag>>(planning_task_columns);
// Ground comes before lifted from here on, while the planning tasks above run lifted first; the
// member list below keeps both orders.
constinit NativeType const ground_search_task = no_table_type<qel::planning::Task<GroundTag>>(search_task_columns);
constinit NativeType const lifted_search_task = no_table_type<qel::planning::Task<LiftedTag>>(search_task_columns);
constinit NativeType const ground_labeled_node = no_table_type<qel::planning::LabeledNode<GroundTag>>(labeled_node_columns);
constinit NativeType const lifted_labeled_node = no_table_type<qel::planning::LabeledNode<LiftedTag>>(labeled_node_columns);
constinit NativeType const ground_plan = no_table_type<qel::planning::Plan<GroundTag>>(plan_columns);
constinit NativeType const lifted_plan = no_table_type<qel::planning::Plan<LiftedTag>>(plan_columns);

std::span<NativeType const* const> planning_value_types()
{
    // The search nodes, which have tables, stand between the search tasks and
    // the labeled nodes.
    static constexpr NativeType const* members[] = {
        &planning_domain, &lifted_planning_task, &ground_planning_task, &ground_search_task,  &lifted_search_task, &ground_node,
        &lifted_node,     &ground_labeled_node,  &lifted_labeled_node,  &ground_plan,         &lifted_plan,
    };
    // The array is static, so the returned span stays valid after the call.
    return members;
}

}
