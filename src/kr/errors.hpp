#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

// The failures of the kr contexts with a fixed message, one thrower per
// message; the kr library reports through them. The families and policies
// keep theirs in their own folders' errors.hpp.
namespace talvo::kr
{

[[noreturn]] inline void throw_domain_context_missing() { throw std::invalid_argument("Domain context is missing."); }

[[noreturn]] inline void throw_task_search_context_missing() { throw std::invalid_argument("Task search context is missing."); }

[[noreturn]] inline void throw_search_context_in_use() { throw std::runtime_error("The task context is in use by a running search."); }

[[noreturn]] inline void throw_repository_in_use() { throw std::runtime_error("The repository is in use by a running search or termination test."); }

[[noreturn]] inline void throw_constructor_repository_held()
{
    throw std::logic_error("The constructor repository cannot be cleared while a policy repository over it holds records: clear the policy repository first.");
}

[[noreturn]] inline void throw_state_of_another_task() { throw std::invalid_argument("The state belongs to another task."); }

/// `std::invalid_argument` "The <subject> was made for another PlanningDomain
/// object than <other>: make both from one PlanningDomain.": two values made
/// over different readings of a planning domain (or one over a task's own
/// domain, the other over another task), whose symbols and objects are
/// numbered apart, meet in one call. `subject` names the value refused
/// ("sketch", "state's task"), `other` what it meets ("the task's", "the
/// domain given").
[[noreturn]] inline void throw_made_for_another_domain(std::string_view subject, std::string_view other)
{
    throw std::invalid_argument("The " + std::string(subject) + " was made for another PlanningDomain object than " + std::string(other)
                                + ": make both from one PlanningDomain.");
}

}
