#pragma once

#include <fmt/format.h>

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

// The failures of the Ext family with a fixed message, one thrower per message.
namespace talvo::kr::dl
{

[[noreturn]] inline void throw_register_identifier_out_of_range() { throw std::out_of_range("Register identifier index is out of range."); }

/// "<category> register identifier <i> is out of range; max registers is <count>."
inline std::string register_identifier_message(std::string_view category, std::uint32_t identifier, std::uint32_t count)
{
    return fmt::format("{} register identifier {} is out of range; max registers is {}.", category, identifier, count);
}

/// "<category> argument identifier <i> is out of range; argument count is <count>."
inline std::string argument_identifier_message(std::string_view category, std::uint64_t identifier, std::uint64_t count)
{
    return fmt::format("{} argument identifier {} is out of range; argument count is {}.", category, identifier, count);
}

/// A register kind read a slot that the context does not have.
[[noreturn]] inline void throw_register_slot_out_of_range(std::string_view category, std::uint32_t identifier, std::uint32_t count)
{
    throw std::out_of_range(register_identifier_message(category, identifier, count));
}

/// An argument kind read a call argument that the context does not have.
[[noreturn]] inline void throw_argument_out_of_range(std::string_view category, std::uint64_t identifier, std::uint64_t count)
{
    throw std::out_of_range(argument_identifier_message(category, identifier, count));
}

}
