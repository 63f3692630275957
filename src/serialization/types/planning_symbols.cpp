/*
 * Builds the symbols family's declarations from its member list, constant-initialized.
 */
#include "serialization/types/planning_columns.hpp"

namespace zub::serialization::types
{

constinit PlanningDeclarations<PlanningFamily::symbols> const symbol_declarations = declarations_of(PlanningFamilyMembers<PlanningFamily::symbols> {});

}
