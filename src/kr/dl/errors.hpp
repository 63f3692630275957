#pragma once

#include "foundation/diagnostics.hpp"
#include "kr/semantic_error.hpp"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

// The failures of the description-logic layer with a fixed message that both
// its repositories and the kr library's readers raise, one thrower per
// message.
namespace talvo::kr::dl
{

/// The deepest nesting of constructors that a reader accepts and a
/// constructor repository stores. Printing, measuring and evaluating
/// constructors recurse along their trees: the cap bounds the stack they take
/// (each also checks the room left on its thread's stack as it goes down).
inline constexpr std::uint32_t depth_cap = 512;

/// `ParseError` "Nesting deeper than 512 levels.": at the "(" that goes too
/// deep and with the enclosing constructs as notes when a text is read;
/// without either when a record is interned.
[[noreturn, gnu::cold, gnu::noinline]] inline void throw_too_deep(zub::diagnostics::Location location = {}, std::vector<std::pair<std::string, zub::diagnostics::Location>> notes = {})
{
    std::string message = "Nesting deeper than " + std::to_string(depth_cap) + " levels.";
    zub::diagnostics::Diagnostic diagnostic { message, location, std::move(notes) };
    throw ParseError(message, std::move(diagnostic));
}

/// `ParseError` "Nesting too deep for the stack of this thread.": at the "("
/// (or the constructor) where a reader or an interner found less room left on
/// its thread's stack than the next level of nesting takes, with the
/// enclosing constructs as notes. Kept out of line, as `throw_too_deep` is,
/// so that the frames of the levels that check stay small.
[[noreturn, gnu::cold, gnu::noinline]] inline void throw_too_deep_for_stack(zub::diagnostics::Location location, std::vector<std::pair<std::string, zub::diagnostics::Location>> notes)
{
    std::string message = "Nesting too deep for the stack of this thread.";
    zub::diagnostics::Diagnostic diagnostic { message, location, std::move(notes) };
    throw ParseError(message, std::move(diagnostic));
}

}
