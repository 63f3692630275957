/*
 * Builds the structures family's declarations from its member list by constant initialization.
 */
#include "serialization/types/planning_columns.hpp"

namespace zub::serialization::types
{

constinit PlanningDeclarations<PlanningFamily::structures> const structure_declarations =
    declarations_of(PlanningFamilyMembers<PlanningFamily::structures> {});

}
