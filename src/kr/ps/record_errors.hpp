#pragma once

// The failures of policy records with a fixed message, one thrower per
// message. The kr library's readers raise those they share for a text, at
// the offending token with the enclosing forms as notes; the policy
// repositories raise them for a record given field by field, without either
// (`check_record`).

#include "foundation/diagnostics.hpp"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace talvo::kr::ps
{

/// The notes of a diagnostic: the enclosing forms, innermost first.
using DiagnosticNotes = std::vector<std::pair<std::string, zub::diagnostics::Location>>;

/// `InvalidExpressionError` "A module has at most <slots> <category>
/// registers.": a module declares more registers of `category` ("concept",
/// "role") than there are slots.
[[noreturn]] void throw_too_many_registers(std::string_view category, std::uint32_t slots, zub::diagnostics::Location location = {}, DiagnosticNotes notes = {});

/// `DuplicateDefinitionError` "<what> '<name>' is defined twice.": two of one
/// name where names must be unique; `what` names the kind, as "Memory state",
/// "Concept register" or "Module".
[[noreturn]] void throw_defined_twice(std::string_view what, std::string_view name, zub::diagnostics::Location location = {}, DiagnosticNotes notes = {});

/// `InvalidExpressionError` "<declarations> '<first>' and '<second>' share
/// <identifier> <value>.": two declarations of one category that a module
/// uses read and write one value, as "Concept registers 'a' and 'e' share
/// slot 0." or "Concept arguments 'x' and 'z' share identifier 1.".
[[noreturn]] void
throw_shared_identifier(std::string_view declarations, std::string_view first, std::string_view second, std::string_view identifier, std::uint32_t value);

/// `InvalidExpressionError` "<Category> argument '<name>' is the module's
/// <category> argument <position> but has identifier <identifier>: a call
/// passes the arguments of each category in their order.": a module's
/// arguments of one category must have the identifiers 0, 1, 2, ... in the
/// order it lists them, which is all that its text tells of them.
[[noreturn]] void throw_argument_out_of_place(std::string_view category, std::string_view name, std::size_t position, std::uint32_t identifier);

/// `InvalidExpressionError` "The <owner> names a <what> '<name>' other than
/// the one it declares under that name.": a sketch or module (`owner`) uses a
/// feature, register or argument (`what`: "boolean feature", "concept
/// register") that it does not declare, while it declares another of the same
/// kind and name, which its text would name instead.
[[noreturn]] void throw_not_the_declared(std::string_view owner, std::string_view what, std::string_view name);

/// `InvalidExpressionError` "Rule variant '<symbol>' from '<source>' to
/// '<target>' is grouped under '<first>' from '<first source>' to '<first
/// target>': a group prints the symbol and memory states of its first variant
/// only.": a module's group of rule variants, which its text prints as one
/// rule, holds a variant of another symbol or other memory states than its
/// first.
[[noreturn]] void throw_group_variant_differs(std::string_view first,
                                              std::string_view first_source,
                                              std::string_view first_target,
                                              std::string_view symbol,
                                              std::string_view source,
                                              std::string_view target);

}
