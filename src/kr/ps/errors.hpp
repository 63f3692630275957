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

}
