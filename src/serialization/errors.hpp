#pragma once

#include "serialization/dictionaries.hpp"

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <typeinfo>

// The failures of the serialization registry, one thrower per message. Each
// throws before the registry changes.
namespace zub::serialization
{

/// A registry created by a binary built with another layout of it (`created`)
/// than this one's (`expected`); none of its other members is read.
[[noreturn]] inline void throw_layout_mismatch(std::uint32_t created, std::uint32_t expected)
{
    throw std::logic_error("The dictionary registry has layout version " + std::to_string(created) + ", this extension reads version "
                           + std::to_string(expected) + "; install redozurarov and vurevoz from one build");
}

[[noreturn]] inline void throw_registry_failed() { throw std::logic_error("Serialization failed; create a new dictionary registry"); }

[[noreturn]] inline void throw_registration_after_begin() { throw std::logic_error("Register tables before serialization begins"); }

[[noreturn]] inline void throw_invalid_table_name()
{
    throw std::invalid_argument("Table name and prefix must be nonempty; prefix must end in a non-digit");
}

[[noreturn]] inline void throw_type_has_table() { throw std::invalid_argument("Type already has a dictionary table"); }

[[noreturn]] inline void throw_table_name_taken() { throw std::invalid_argument("Table names and prefixes must be unique"); }

/// A value of `type`, which has no table in the registry or can have none;
/// named by `spelled_name` when the type does not demangle.
[[noreturn]] inline void throw_unregistered_type(const std::type_info& type, std::string_view spelled_name = {})
{
    std::string name = demangle(type.name());
    if (name == type.name() && !spelled_name.empty())
        name = spelled_name;
    throw std::invalid_argument("Unregistered serialization type: " + name);
}

[[noreturn]] inline void throw_no_registered_table() { throw std::invalid_argument("Type has no registered dictionary table"); }

}
