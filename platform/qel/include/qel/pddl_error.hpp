#pragma once

#include "qel/export.hpp"

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

namespace qel
{
/// Malformed or unsupported PDDL. The message starts with "source:line:column: ",
/// so it surfaces in Python as a ValueError that points at the offending text.
class QEL_API PddlError : public std::invalid_argument
{
public:
    /// Bytes of the source name or the message that are no UTF-8 appear as "\xNN".
    PddlError(const std::string& source, std::uint32_t line, std::uint32_t column, const std::string& message);
};

/// A file that cannot be read: its path and the system's error number, so
/// that it surfaces in Python as the matching OSError.
class QEL_API FileError : public std::runtime_error
{
public:
    FileError(std::string path, int error_number);

    const std::string& path() const { return m_path; }
    int error_number() const { return m_error_number; }

private:
    std::string m_path;
    int m_error_number;
};

/// The text with every byte that is no part of a UTF-8 character written as "\xNN".
QEL_API std::string valid_utf8(std::string_view text);
}
