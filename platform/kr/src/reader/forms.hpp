#pragma once

// What the readers of larger forms (grammars, sketches, modules) share around
// the constructors they embed: the "(:keyword" that opens a form, the ")"
// that closes it, symbols and names, and the condition and effect atoms.

#include "reader/errors.hpp"
#include "reader/lexer.hpp"

#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace talvo::kr::reader
{

/// Whether the ")" of the form opened by `open` comes next; consumes it if
/// so. Throws `ParseError` when the text ends first.
inline bool closes(Lexer& lexer, const Trail& trail, const Token& open)
{
    const Token& next = lexer.peek();
    if (next.kind == TokenKind::End)
    {
        throw_unclosed_parenthesis(open.location, trail);
    }
    if (next.kind != TokenKind::RightParenthesis)
    {
        return false;
    }
    lexer.next();
    return true;
}

/// The ")" of the form opened by `open`; anything else throws `ParseError`.
inline void close(Lexer& lexer, const Trail& trail, const Token& open)
{
    if (!closes(lexer, trail, open))
    {
        const Token& extra = lexer.peek();
        throw_unexpected_token("')'", describe(extra), extra.location, trail);
    }
}

/// The "(" and the form keyword that `expected` (a thing named in messages)
/// begins: the keyword token, located at its "("; `keyword_location` is set
/// to the keyword's own location. Anything else throws `ParseError`.
Token open_keyword(Lexer& lexer, const Trail& trail, std::string_view expected, SourceLocation& keyword_location);

/// "(:<keyword>"; another form keyword throws `ParseError` at that keyword.
Token open_form(Lexer& lexer, const Trail& trail, std::string_view keyword, std::string_view expected);

/// A name from the text with its location.
struct Name
{
    std::string text;
    SourceLocation location;
};

/// Whether `token` stands for a name: a bare word or a quoted name.
bool is_name(const Token& token) noexcept;

/// Throws `ParseError` at `token` (a name) when the name it stands for is no
/// valid UTF-8.
void check_name(const Token& token, const Trail& trail);

/// An optional name before the ")" of `open`, which is consumed: the name
/// and its location (`open`'s without a name, whose text is then empty).
/// Anything but a name or ")" throws `ParseError`, as `check_name` does.
Name read_optional_name(Lexer& lexer, const Trail& trail, const Token& open);

/// The words of the condition atoms and of the effect atoms.
std::span<const std::string_view> condition_words() noexcept;
std::span<const std::string_view> effect_words() noexcept;

/// An atom "(" WORD NAME? ")": its word and the name of the feature it names,
/// with the location of that name (of the word when there is none).
struct Atom
{
    std::string keyword;
    std::string symbol;
    SourceLocation location;
    SourceLocation symbol_location;
};

/// "(:conditions" ATOM* ")" or "(:effects" ATOM* ")" as `list` says, the
/// words among `words`; an unknown word throws `ParseError`.
std::vector<Atom> read_atoms(Lexer& lexer, const Trail& trail, std::string_view list, std::span<const std::string_view> words);

/// The same after its opening "(:<list>" (the token `open`), up to its ")".
std::vector<Atom> read_atoms_after(Lexer& lexer, const Trail& trail, const Token& open, std::string_view list, std::span<const std::string_view> words);

}
