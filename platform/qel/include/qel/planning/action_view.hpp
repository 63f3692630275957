#pragma once

#include "qel/export.hpp"
#include "qel/planning/declarations.hpp"

#include <string>
#include <utility>

namespace qel::formalism::planning
{
/// Options of plan-style action text; the defaults print "(name object ...)".
struct PlanFormatting
{
};

/// "(name object ...)" of a ground action.
QEL_API std::string to_string(const qel::planning::ActionView& action);
QEL_API std::string to_string(const std::pair<qel::planning::ActionView, PlanFormatting>& action);
/// The object's name.
QEL_API std::string to_string(const zub::View<zub::Index<ObjectSymbol>, Repository>& object);
}
