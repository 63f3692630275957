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

[[noreturn]] inline void throw_repository_in_use() { throw std::runtime_error("The repository is in use by a running search, termination test or feature generation."); }

[[noreturn]] inline void throw_constructor_repository_held()
{
    throw std::logic_error("The constructor repository cannot be cleared while a policy repository over it holds records: clear the policy repository first.");
}

/// `std::invalid_argument` "The <subject> was made for another PlanningDomain
/// object than <other>: make both from one PlanningDomain.": two values made
/// over different readings of a planning domain, whose symbols and objects
/// are numbered apart, meet in one call. `subject` names the value refused
/// ("sketch", "state's task"), `other` what it meets ("the task's", "the
/// domain given").
[[noreturn]] inline void throw_made_for_another_domain(std::string_view subject, std::string_view other)
{
    throw std::invalid_argument("The " + std::string(subject) + " was made for another PlanningDomain object than " + std::string(other)
                                + ": make both from one PlanningDomain.");
}

/// `std::invalid_argument` "The <subject> serves the states of another task
/// read from the same PlanningDomain as <task>: make <made> from that
/// PlanningDomain, or from the domain of <task>.": a value made over one
/// task's objects (from `task.domain`) meets a state or task of another task
/// of the same reading of the domain, whose objects it would read as its
/// own. `subject` names the value ("constructor repository", "sketch"),
/// `task` the task it meets ("the state's task"), `made` what to make anew
/// ("it", "its constructor repository").
[[noreturn]] inline void throw_made_for_another_task(std::string_view subject, std::string_view task, std::string_view made)
{
    throw std::invalid_argument("The " + std::string(subject) + " serves the states of another task read from the same PlanningDomain as " + std::string(task)
                                + ": make " + std::string(made) + " from that PlanningDomain, or from the domain of " + std::string(task) + ".");
}

/// `std::invalid_argument` "The denotation repository serves the states of
/// another task read from the same PlanningDomain as the state's task:
/// evaluate with the state's task context's dl_denotation_repository, or with
/// DenotationRepositoryFactory().create(domain) of that PlanningDomain.": a
/// denotation repository made over one task's objects (a task context's, or
/// one made from `task.domain`) meets a state of another task of the same
/// reading of the domain.
[[noreturn]] inline void throw_denotations_of_another_task()
{
    throw std::invalid_argument("The denotation repository serves the states of another task read from the same PlanningDomain as the state's task: "
                                "evaluate with the state's task context's dl_denotation_repository, "
                                "or with DenotationRepositoryFactory().create(domain) of that PlanningDomain.");
}

/// `std::invalid_argument` "The feature grammar's constructor repository was
/// made for a task's objects that the normal-form constructor repository does
/// not hold (both come from one PlanningDomain): make the normal-form
/// constructor repository from the same PlanningDomain as the feature
/// grammar's.": a feature grammar over one task's objects (its constructor
/// repository made from `task.domain`) is translated into a normal-form
/// repository of the same reading of the domain that does not hold them.
[[noreturn]] inline void throw_feature_grammar_of_another_task()
{
    throw std::invalid_argument("The feature grammar's constructor repository was made for a task's objects that the normal-form constructor repository "
                                "does not hold (both come from one PlanningDomain): make the normal-form constructor repository from the same "
                                "PlanningDomain as the feature grammar's.");
}

}
