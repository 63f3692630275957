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
    /// The source name and the message appear as readable_text shows them.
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

/// The text with every byte of a control character (C0, DEL or C1, tab and
/// line breaks included) and every byte that is no part of a UTF-8 character
/// written as "\xNN", and every character that prints as nothing or as a
/// blank other than the space (`zub::prints_as_nothing`) as "\uNNNN" or
/// "\UNNNNNNNN": valid UTF-8 on one line that shows every character it
/// stands for, with no NUL to cut it short where it passes as a C string.
QEL_API std::string readable_text(std::string_view text);
}
