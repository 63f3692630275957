#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>

// The failures of evaluation with a fixed message, one thrower per message.
// Each throws before anything is read or changed.
namespace talvo::kr::dl::semantics
{

/// `std::invalid_argument` "The denotation caches were filled on states of
/// <m> objects, not <n>: call clear() on them before evaluating on a state of
/// another object count."
[[noreturn]] inline void throw_caches_object_count(std::uint32_t filled, std::uint32_t given)
{
    throw std::invalid_argument("The denotation caches were filled on states of " + std::to_string(filled) + " objects, not " + std::to_string(given)
                                + ": call clear() on them before evaluating on a state of another object count.");
}

/// `std::invalid_argument` "The denotation repository has served the states
/// of several tasks, so the objects of its members belong to no one task:
/// evaluate each task's states with a denotation repository of its own (the
/// task context's dl_denotation_repository, or
/// DenotationRepositoryFactory().create(task.domain))."
[[noreturn]] inline void throw_members_of_several_tasks()
{
    throw std::invalid_argument("The denotation repository has served the states of several tasks, so the objects of its members belong to no one task: "
                                "evaluate each task's states with a denotation repository of its own (the task context's dl_denotation_repository, "
                                "or DenotationRepositoryFactory().create(task.domain)).");
}

}
