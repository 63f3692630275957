/*
 * Words each reader error and throws it as the exception class it belongs to. The throwers only
 * format a message; `raise` joins it with the location and the trail's notes into a diagnostic and
 * throws both. `Trail` is a stack that guards push to and pop from while reading, and its notes
 * list that stack from the top down. Phrases such as "a boolean" are inserted as the caller words
 * them, while names from the text mostly pass through `shown_name` first.
 */
#include "reader/errors.hpp"

#include "kr/semantic_error.hpp"

#include <fmt/format.h>

#include <cstddef>
#include <ranges>
#include <utility>

namespace talvo::kr::reader
{

namespace
{
// `Error` must be constructible from a message and a diagnostic. The message is copied into the
// diagnostic and passed on again, so that both say the same. The notes are made into strings here,
// before the throw unwinds the stack and the `TrailGuard` destructors empty the trail.
template<typename Error>
[[noreturn]] void raise(std::string message, zub::diagnostics::Location location, const Trail& trail)
{
    zub::diagnostics::Diagnostic diagnostic { message, location, trail.notes() };
    throw Error(message, std::move(diagnostic));
}
}

// Out of line, so that the strings it makes take no room in the frames of
// the recursions that enter constructs.
void Trail::enter(std::string_view construct, std::string_view symbol, SourceLocation location)
{
    // Copies both views, since the caller's strings may not outlive the construct: the classifier
    // reader passes a temporary from `std::to_string` for a clause and later moves a feature's
    // symbol away.
    m_constructs.push_back({ std::string(construct), std::string(symbol), location });
}

// Leaves the trail unchanged. With a module m entered first and a feature a inside it, the notes
// read "while parsing feature a", then "while parsing module m". An empty trail gives no notes.
std::vector<std::pair<std::string, zub::diagnostics::Location>> Trail::notes() const
{
    std::vector<std::pair<std::string, zub::diagnostics::Location>> notes;
    notes.reserve(m_constructs.size());
    for (const auto& construct : m_constructs | std::views::reverse)
    {
        notes.emplace_back(fmt::format("while parsing {} {}", construct.construct, shown_name(construct.symbol)), construct.location);
    }
    return notes;
}

// `expected` is a phrase with its article, such as "a feature", and goes into the sentence
// unchanged.
void throw_unexpected_end(std::string_view expected, SourceLocation location, const Trail& trail)
{
    raise<ParseError>(fmt::format("Unexpected end of text: expected {}.", expected), location, trail);
}

// Both phrases go in as given, so a caller that wants quotes supplies them: "':features'" yields
// "Expected ':features', found ...".
void throw_unexpected_token(std::string_view expected, std::string_view found, SourceLocation location, const Trail& trail)
{
    raise<ParseError>(fmt::format("Expected {}, found {}.", expected, found), location, trail);
}

// The location is that of the "(", which the reader has to keep until the form is closed: at the
// end of the text there is no better place to point at.
void throw_unclosed_parenthesis(SourceLocation location, const Trail& trail)
{
    raise<ParseError>("Unbalanced parenthesis: this '(' is never closed.", location, trail);
}

// Here the location is that of the ")" itself, there being no "(" to show.
void throw_unopened_parenthesis(SourceLocation location, const Trail& trail)
{
    raise<ParseError>("Unbalanced parenthesis: ')' without a matching '('.", location, trail);
}

void throw_trailing_text(std::string_view found, SourceLocation location, const Trail& trail)
{
    raise<ParseError>(fmt::format("Unexpected {} after the end of the expression.", found), location, trail);
}

void throw_unknown_keyword(std::string_view keyword, SourceLocation location, const Trail& trail)
{
    raise<ParseError>(fmt::format("Unknown keyword '{}'.", shown_name(keyword)), location, trail);
}

// The bound is 2^32 - 1, the largest value of the `std::uint32_t` that holds a number argument in
// the tree.
void throw_malformed_number(std::string_view text, SourceLocation location, const Trail& trail)
{
    raise<ParseError>(fmt::format("Malformed number '{}': expected an unsigned decimal up to 4294967295.", shown_name(text)), location, trail);
}

void throw_malformed_truth_value(std::string_view text, SourceLocation location, const Trail& trail)
{
    raise<ParseError>(fmt::format("Malformed truth value '{}': expected true or false.", shown_name(text)), location, trail);
}

void throw_bad_escape(std::string_view escape, SourceLocation location, const Trail& trail)
{
    raise<ParseError>(fmt::format("Bad escape '{}' in a quoted name.", shown_name(escape)), location, trail);
}

void throw_unterminated_name(SourceLocation location, const Trail& trail)
{
    raise<ParseError>("Unterminated quoted name.", location, trail);
}

void throw_invalid_placeholder(SourceLocation location, const Trail& trail)
{
    raise<ParseError>("'<invalid>' stands for an empty constructor and cannot be read.", location, trail);
}

// Neither quoted nor passed through `shown_name`: the caller hands over text that is already fit
// to show.
void throw_name_not_utf8(std::string_view name, SourceLocation location, const Trail& trail)
{
    raise<ParseError>(fmt::format("Name {} is not valid UTF-8.", name), location, trail);
}

// `expected` is a worded count and `found` a bare number: "2 arguments" and 3 give "takes 2
// arguments, got 3."
void throw_argument_count(std::string_view keyword, std::string_view expected, std::size_t found, SourceLocation location, const Trail& trail)
{
    raise<ArityMismatchError>(fmt::format("'{}' takes {}, got {}.", shown_name(keyword), expected, found), location, trail);
}

// Mind the order of the two numbers, which share a type: `arity` is what the predicate has,
// `expected` what the keyword needs. With 2 and 1 the message says "has arity 2, but ... needs
// arity 1".
void throw_predicate_arity(std::string_view predicate, std::uint32_t arity, std::string_view keyword, std::uint32_t expected, SourceLocation location, const Trail& trail)
{
    raise<ArityMismatchError>(
        fmt::format("Predicate '{}' has arity {}, but '{}' needs arity {}.", shown_name(predicate), arity, shown_name(keyword), expected), location, trail);
}

// `keyword` is the form that holds the slot, not the constructor found in it. A role as a
// feature's expression gives "':boolean' expects a boolean here, found a role."
void throw_wrong_category(std::string_view keyword, std::string_view expected, std::string_view found, SourceLocation location, const Trail& trail)
{
    raise<InvalidExpressionError>(fmt::format("'{}' expects {} here, found {}.", shown_name(keyword), expected, found), location, trail);
}

// Takes no trail because the text as a whole has the wrong category: nothing encloses it, and the
// empty trail yields a diagnostic without notes. Unlike in `throw_wrong_category`, `keyword` here
// belongs to what was found.
void throw_wrong_text_category(std::string_view expected, std::string_view found, std::string_view keyword, SourceLocation location)
{
    raise<InvalidExpressionError>(fmt::format("Expected {}, found {} '{}'.", expected, found, shown_name(keyword)), location, Trail {});
}

// Both categories are named, but the diagnostic has room for one location, which the caller
// chooses.
void throw_category_conflict(std::string_view non_terminal, std::string_view first, std::string_view second, SourceLocation location, const Trail& trail)
{
    raise<InvalidExpressionError>(fmt::format("Non-terminal '{}' is used as {} and as {}.", shown_name(non_terminal), first, second), location, trail);
}

void throw_unknown_category(std::string_view non_terminal, SourceLocation location, const Trail& trail)
{
    raise<InvalidExpressionError>(fmt::format("The category of non-terminal '{}' cannot be inferred.", shown_name(non_terminal)), location, trail);
}

void throw_duplicate_rule(std::string_view non_terminal, SourceLocation location, const Trail& trail)
{
    raise<DuplicateDefinitionError>(fmt::format("Non-terminal '{}' has a second rule.", shown_name(non_terminal)), location, trail);
}

void throw_duplicate_feature(std::string_view symbol, SourceLocation location, const Trail& trail)
{
    raise<DuplicateDefinitionError>(fmt::format("Feature '{}' is declared twice.", shown_name(symbol)), location, trail);
}

// The pattern has no quotes around the name, unlike those that use `shown_name`; keep the two
// helpers matched to their patterns.
void throw_action_arity(std::string_view action, std::size_t parameters, std::size_t found, SourceLocation location, const Trail& trail)
{
    raise<ArityMismatchError>(fmt::format("Action {} takes {} arguments, got {}.", shown_quoted_name(action), parameters, found), location, trail);
}

// Takes worded counts instead of numbers, so that the caller can break them down by category.
void throw_call_arity(std::string_view callee, std::string_view declared, std::string_view passed, SourceLocation location, const Trail& trail)
{
    raise<ArityMismatchError>(fmt::format("Module {} takes {}, got {}.", shown_quoted_name(callee), declared, passed), location, trail);
}

void throw_entry_not_listed(std::string_view name, SourceLocation location, const Trail& trail)
{
    raise<InvalidExpressionError>(fmt::format("Entry memory state '{}' is not among the module's memory states.", shown_name(name)), location, trail);
}

void throw_undefined_predicate(std::string_view name, SourceLocation location, const Trail& trail)
{
    raise<UndefinedSymbolError>(fmt::format("Undefined predicate '{}'.", shown_name(name)), location, trail);
}

void throw_undefined_object(std::string_view name, SourceLocation location, const Trail& trail)
{
    raise<UndefinedSymbolError>(fmt::format("Undefined object '{}'.", shown_name(name)), location, trail);
}

// `declaration` is the kind in words: `DeclarationScope` passes such as "concept register", the
// classifier reader "feature", giving "Undefined feature 'a'."
void throw_undefined_declaration(std::string_view declaration, std::string_view name, SourceLocation location, const Trail& trail)
{
    raise<UndefinedSymbolError>(fmt::format("Undefined {} '{}'.", declaration, shown_name(name)), location, trail);
}

// Raised at different moments: `DeclarationScope` accepts a clashing name and throws only when a
// reference uses it, whereas the classifier reader throws at the second declaration.
void throw_ambiguous_declaration(std::string_view declaration, std::string_view name, SourceLocation location, const Trail& trail)
{
    raise<DuplicateDefinitionError>(fmt::format("Ambiguous {} '{}': declared more than once.", declaration, shown_name(name)), location, trail);
}

}
