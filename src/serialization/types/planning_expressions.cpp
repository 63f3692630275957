/*
 * Defines the expressions family's declarations, built from its member list during constant
 * initialization.
 */
#include "serialization/types/planning_columns.hpp"

namespace zub::serialization::types
{

constinit PlanningDeclarations<PlanningFamily::expressions> const expression_declarations =
    declarations_of(PlanningFamilyMembers<PlanningFamily::expressions> {});

}
