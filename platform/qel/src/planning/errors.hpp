#pragma once

#include <stdexcept>

// The failures of the search components with a fixed message that more than
// one component reports, one thrower each.
namespace qel::planning
{

[[noreturn]] inline void throw_action_of_another_task() { throw std::invalid_argument("the action belongs to another task"); }

}
