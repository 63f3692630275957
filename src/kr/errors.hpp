#pragma once

#include <stdexcept>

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

}
