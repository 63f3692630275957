#pragma once

#include "foundation/visibility.hpp"

#include <cstdint>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace zub::diagnostics
{

/// A position in a parsed text, both numbers 1-based.
struct ZUB_EXPORT SourceLocation
{
    std::uint32_t line;
    std::uint32_t column;

    friend bool operator==(const SourceLocation&, const SourceLocation&) = default;
};

/// No location (`std::monostate`, the first alternative) or a position.
using Location = std::variant<std::monostate, SourceLocation>;

/// What a parser reports about a text: the message, where it applies, and
/// further notes each with its own optional location. `Diagnostic{text}` is a
/// valid value that carries only the message.
struct ZUB_EXPORT Diagnostic
{
    std::string message;
    Location location;
    std::vector<std::pair<std::string, Location>> notes;

    friend bool operator==(const Diagnostic&, const Diagnostic&) = default;
};

}
