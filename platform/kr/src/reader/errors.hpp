#pragma once

// The errors of the kr library's readers, one thrower per message. Each
// throws the class of `talvo::kr` that the error belongs to, with a
// diagnostic whose message is the `what()` text, whose location is the
// offending token's, and whose notes name the enclosing constructs, innermost
// first ("while parsing <construct> <symbol>" at the construct's location).
// Names and words taken from the text appear as `shown_name` gives them.

#include "foundation/diagnostics.hpp"
#include "kr/name_text.hpp"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace talvo::kr::reader
{

using zub::diagnostics::SourceLocation;

// Names in messages as the error texts of every kr area show them.
using kr::shown_name;
using kr::shown_quoted_name;

/// The constructs enclosing the position being read, outermost first.
class Trail
{
public:
    void enter(std::string_view construct, std::string_view symbol, SourceLocation location);
    void leave() noexcept { m_constructs.pop_back(); }

    /// The notes of a diagnostic raised at the current position.
    std::vector<std::pair<std::string, zub::diagnostics::Location>> notes() const;

private:
    struct Construct
    {
        std::string construct;
        std::string symbol;
        SourceLocation location;
    };
    std::vector<Construct> m_constructs;
};

/// Enters a construct for the lifetime of the guard.
class TrailGuard
{
public:
    TrailGuard(Trail& trail, std::string_view construct, std::string_view symbol, SourceLocation location) : m_trail(trail)
    {
        m_trail.enter(construct, symbol, location);
    }
    ~TrailGuard() { m_trail.leave(); }
    TrailGuard(const TrailGuard&) = delete;
    TrailGuard& operator=(const TrailGuard&) = delete;

private:
    Trail& m_trail;
};

// ParseError: the text is not well formed.
[[noreturn]] void throw_unexpected_end(std::string_view expected, SourceLocation location, const Trail& trail);
[[noreturn]] void throw_unexpected_token(std::string_view expected, std::string_view found, SourceLocation location, const Trail& trail);
[[noreturn]] void throw_unclosed_parenthesis(SourceLocation location, const Trail& trail);
[[noreturn]] void throw_unopened_parenthesis(SourceLocation location, const Trail& trail);
[[noreturn]] void throw_trailing_text(std::string_view found, SourceLocation location, const Trail& trail);
[[noreturn]] void throw_unknown_keyword(std::string_view keyword, SourceLocation location, const Trail& trail);
[[noreturn]] void throw_malformed_number(std::string_view text, SourceLocation location, const Trail& trail);
[[noreturn]] void throw_malformed_truth_value(std::string_view text, SourceLocation location, const Trail& trail);
[[noreturn]] void throw_bad_escape(std::string_view escape, SourceLocation location, const Trail& trail);
[[noreturn]] void throw_unterminated_name(SourceLocation location, const Trail& trail);
[[noreturn]] void throw_invalid_placeholder(SourceLocation location, const Trail& trail);
// ... and a name that is no valid UTF-8, `name` as `describe` shows its token.
[[noreturn]] void throw_name_not_utf8(std::string_view name, SourceLocation location, const Trail& trail);

// ArityMismatchError: a wrong number of arguments or a predicate of the wrong arity.
[[noreturn]] void throw_argument_count(std::string_view keyword, std::string_view expected, std::size_t found, SourceLocation location, const Trail& trail);
[[noreturn]] void throw_predicate_arity(std::string_view predicate, std::uint32_t arity, std::string_view keyword, std::uint32_t expected, SourceLocation location, const Trail& trail);

// InvalidExpressionError: a constructor of the wrong category (as a child or as a whole text).
[[noreturn]] void throw_wrong_category(std::string_view keyword, std::string_view expected, std::string_view found, SourceLocation location, const Trail& trail);
[[noreturn]] void throw_wrong_text_category(std::string_view expected, std::string_view found, std::string_view keyword, SourceLocation location);
// ... and in grammars a non-terminal of two categories, or of none that the grammar tells.
[[noreturn]] void
throw_category_conflict(std::string_view non_terminal, std::string_view first, std::string_view second, SourceLocation location, const Trail& trail);
[[noreturn]] void throw_unknown_category(std::string_view non_terminal, SourceLocation location, const Trail& trail);

// DuplicateDefinitionError: a symbol defined twice in one scope.
[[noreturn]] void throw_duplicate_rule(std::string_view non_terminal, SourceLocation location, const Trail& trail);
// ... and in sketches a feature symbol declared twice.
[[noreturn]] void throw_duplicate_feature(std::string_view symbol, SourceLocation location, const Trail& trail);

// ... and in modules a memory state, a declaration or a module defined twice: `ps::throw_defined_twice`
// (kr/ps/record_errors.hpp), which the policy repositories share.

// ArityMismatchError: in modules, a do rule whose argument count is not the action's.
[[noreturn]] void throw_action_arity(std::string_view action, std::size_t parameters, std::size_t found, SourceLocation location, const Trail& trail);
// ... and in programs a call whose arguments are not those its callee declares, `declared` and `passed` as "2 arguments"
// and "1", or per category, as "1 concept argument and 1 boolean argument".
[[noreturn]] void throw_call_arity(std::string_view callee, std::string_view declared, std::string_view passed, SourceLocation location, const Trail& trail);

// InvalidExpressionError: in modules, an entry memory state that the module does not list; more registers of one
// category than there are slots is `ps::throw_too_many_registers` (kr/ps/record_errors.hpp), which the policy
// repositories share.
[[noreturn]] void throw_entry_not_listed(std::string_view name, SourceLocation location, const Trail& trail);

// UndefinedSymbolError: a name the domain does not have.
[[noreturn]] void throw_undefined_predicate(std::string_view name, SourceLocation location, const Trail& trail);
[[noreturn]] void throw_undefined_object(std::string_view name, SourceLocation location, const Trail& trail);

// Declarations (registers, arguments) that a reference names: `declaration`
// says which kind, as "concept register".
// UndefinedSymbolError: no declaration of that kind has the name.
[[noreturn]] void throw_undefined_declaration(std::string_view declaration, std::string_view name, SourceLocation location, const Trail& trail);
// DuplicateDefinitionError: two declarations of that kind have the name.
[[noreturn]] void throw_ambiguous_declaration(std::string_view declaration, std::string_view name, SourceLocation location, const Trail& trail);

}
