#pragma once

// What the readers of larger forms (grammars, sketches) share around the
// constructors they embed: the ")" that closes a form.

#include "reader/errors.hpp"
#include "reader/lexer.hpp"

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

}
