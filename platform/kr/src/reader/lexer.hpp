#pragma once

#include "foundation/diagnostics.hpp"
#include "reader/errors.hpp"

#include <cstdint>
#include <string>
#include <string_view>

namespace talvo::kr::reader
{

/// The tokens of every text language of the kr library.
enum class TokenKind : std::uint8_t
{
    LeftParenthesis,
    RightParenthesis,
    Keyword,  ///< ":word"; the text holds the word without the colon
    Word,     ///< a bare word: numbers, truth values and unquoted names included
    Quoted,   ///< a quoted name; the text holds it unescaped
    End,
};

struct Token
{
    TokenKind kind;
    std::string text;
    SourceLocation location;
};

/// How a token is named in messages: "'('", "'word'", a quoted name in
/// double quotes, "the end of the text"; words and names as `shown_name` and
/// `shown_quoted_name` give them.
std::string describe(const Token& token);

/// Splits a text into tokens, layout-free: whitespace only separates, and ";"
/// starts a comment that runs to the end of its line. Bare words and quoted
/// names are those of `kr/name_text.hpp`, which the printers write by: a bare
/// word is a run of characters other than whitespace, parentheses, '"' and
/// ';'; a quoted name takes the escapes "\"", "\\", "\n", "\r", "\t", "\xHH"
/// (a byte), "\uHHHH" and "\UHHHHHHHH" (a code point), hex digits of either
/// case. The lexer keeps the bytes a token stands for; whether a name must
/// be valid UTF-8 is the reader's to check. Locations are 1-based (line, column in
/// bytes). A malformed token throws `ParseError` with its location; the bare
/// word "<invalid>", which stands for an empty constructor in printed texts,
/// is refused the same way.
class Lexer
{
public:
    /// Errors name the constructs of `trail`, which the caller keeps current.
    /// A UTF-8 byte-order mark before the text is no part of it: what follows
    /// it stands at line 1, column 1.
    Lexer(std::string_view text, const Trail& trail) noexcept :
        m_text(text), m_trail(trail), m_position(text.starts_with(byte_order_mark) ? byte_order_mark.size() : 0)
    {
    }

    /// The next token, consumed.
    Token next();
    /// The next token, not consumed.
    const Token& peek();

private:
    Token scan();
    Token scan_quoted(SourceLocation start);
    std::uint32_t read_hex(std::size_t digits, SourceLocation escape);
    /// Where the character whose first byte was just consumed ends: past its
    /// UTF-8 continuation bytes, so that messages quote whole characters.
    std::size_t character_end() const noexcept;
    void skip_layout() noexcept;
    char advance() noexcept;
    SourceLocation here() const noexcept { return { m_line, m_column }; }

    static constexpr std::string_view byte_order_mark = "\xEF\xBB\xBF";

    std::string_view m_text;
    const Trail& m_trail;
    std::size_t m_position;
    std::uint32_t m_line = 1;
    std::uint32_t m_column = 1;
    Token m_peeked {};
    bool m_has_peeked = false;
};

}
