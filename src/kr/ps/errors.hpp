#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

// The failures of the policies with a fixed message, one thrower per message.
namespace talvo::kr::ps
{

[[noreturn]] inline void throw_unknown_sketch_specification() { throw std::invalid_argument("Unknown sketch specification."); }
[[noreturn]] inline void throw_unknown_module_specification() { throw std::invalid_argument("Unknown module specification."); }

/// The refusal of a search's subject (`subject`: "sketch", "program") that is
/// interned in another policy repository than the task context's of its
/// family (`family`: "Base", "Ext").
[[noreturn]] inline void throw_subject_of_another_repository(std::string_view subject, std::string_view family)
{
    throw std::invalid_argument("The " + std::string(subject) + " must be interned in the task context's " + std::string(family) + " policy repository.");
}

/// `std::invalid_argument` "The <state> belongs to another task: call
/// <method> on a SuccessorExpander made from that state's task context.": a
/// sketch successor expander's `method` ("context_at", "matching_rule") is
/// handed a state (`state`: "state", "context's state") of another task than
/// its task context's, which that task's numbering would misread.
[[noreturn]] inline void throw_expanded_state_of_another_task(std::string_view state, std::string_view method)
{
    throw std::invalid_argument("The " + std::string(state) + " belongs to another task: call " + std::string(method)
                                + " on a SuccessorExpander made from that state's task context.");
}

/// `std::invalid_argument` "The target state belongs to another task: give a
/// state of the context's task, such as a successor that
/// labeled_successors(context) lists.": a sketch successor expander's
/// `matching_rule` is handed a context of its own task and a target state of
/// another task.
[[noreturn]] inline void throw_target_state_of_another_task()
{
    throw std::invalid_argument("The target state belongs to another task: give a state of the context's task, "
                                "such as a successor that labeled_successors(context) lists.");
}

}
