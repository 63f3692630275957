#pragma once

#include "qel/export.hpp"

#include <cstdint>
#include <stdexcept>
#include <string>

namespace qel
{
/// Malformed or unsupported PDDL. The message starts with "source:line:column: ",
/// so it surfaces in Python as a ValueError that points at the offending text.
class QEL_API PddlError : public std::invalid_argument
{
public:
    PddlError(const std::string& source, std::uint32_t line, std::uint32_t column, const std::string& message);
};
}
