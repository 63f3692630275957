#pragma once

// The indentation of policy text forms. Policies print as nested keyword
// forms, one member per line, each line indented by four blanks per level.
// The level belongs to the output stream, so a printer that calls another
// passes nothing but the stream: the inner printer indents its lines from the
// level the outer printers set up.

#include "kr/name_text.hpp"

#include <ios>
#include <ostream>
#include <string_view>

namespace talvo::kr::ps
{

/// The stream slot that holds the indentation level, allocated once per
/// process on first use.
inline int indentation_slot()
{
    static const int slot = std::ios_base::xalloc();
    return slot;
}

/// Raises the indentation level of one stream by 1 for its lifetime. Its
/// destruction lowers the level by 1 unless it is already 0 or less, so that
/// after a printer returns, normally or by an exception, the level is what it
/// was before the call.
class IndentScope
{
public:
    explicit IndentScope(std::ostream& stream) : m_stream(stream) { ++m_stream.iword(indentation_slot()); }
    IndentScope(const IndentScope&) = delete;
    IndentScope& operator=(const IndentScope&) = delete;
    ~IndentScope()
    {
        long& level = m_stream.iword(indentation_slot());
        if (level > 0)
        {
            --level;
        }
    }

private:
    std::ostream& m_stream;
};

/// Writes four blanks per level of the stream, nothing at level 0 or less.
inline void write_indentation(std::ostream& stream)
{
    for (long blanks = 4 * stream.iword(indentation_slot()); blanks > 0; --blanks)
    {
        stream.put(' ');
    }
}

/// A line of one name: the indentation, "(:<keyword> ", the name as
/// `write_optional_name_token` writes it, ")\n".
inline void write_name_line(std::ostream& stream, std::string_view keyword, std::string_view name)
{
    write_indentation(stream);
    stream << "(:" << keyword << ' ';
    write_optional_name_token(stream, name);
    stream << ")\n";
}

}
