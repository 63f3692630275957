/*
 * Turns a text into tokens, one at a time. next() and peek() share a one-token buffer in front of
 * scan(), which skips layout, notes where the token starts and sorts it by its first character;
 * quoted names go on to scan_quoted(), which resolves escapes as it reads. Characters are consumed
 * through advance(), which moves position, line and column together, so locations stay in step
 * with the text. Malformed tokens end in a throw that carries a location and the trail.
 */
#include "reader/lexer.hpp"

#include "kr/name_text.hpp"

#include <fmt/format.h>

#include <cctype>

namespace talvo::kr::reader
{

namespace
{
/// Appends the UTF-8 encoding of a code point.
void append_utf8(std::string& text, std::uint32_t code_point)
{
    // The lead byte tells the length and each further byte carries six bits: 0xE9 becomes C3 A9,
    // 0x20AC becomes E2 82 AC. No range is checked here: scan_quoted bounds the eight-digit
    // escape, and four digits cannot pass 0xFFFF.
    if (code_point < 0x80)
    {
        text += static_cast<char>(code_point);
    }
    else if (code_point < 0x800)
    {
        text += static_cast<char>(0xC0 | (code_point >> 6));
        text += static_cast<char>(0x80 | (code_point & 0x3F));
    }
    else if (code_point < 0x10000)
    {
        text += static_cast<char>(0xE0 | (code_point >> 12));
        text += static_cast<char>(0x80 | ((code_point >> 6) & 0x3F));
        text += static_cast<char>(0x80 | (code_point & 0x3F));
    }
    else
    {
        text += static_cast<char>(0xF0 | (code_point >> 18));
        text += static_cast<char>(0x80 | ((code_point >> 12) & 0x3F));
        text += static_cast<char>(0x80 | ((code_point >> 6) & 0x3F));
        text += static_cast<char>(0x80 | (code_point & 0x3F));
    }
}
}

std::string describe(const Token& token)
{
    switch (token.kind)
    {
        case TokenKind::LeftParenthesis:
            return "'('";
        case TokenKind::RightParenthesis:
            return "')'";
        case TokenKind::Keyword:
            return fmt::format("':{}'", shown_name(token.text));
        case TokenKind::Word:
            return fmt::format("'{}'", shown_name(token.text));
        case TokenKind::Quoted:
            return shown_quoted_name(token.text);
        case TokenKind::End:
            break;
    }
    return "the end of the text";
}

Token Lexer::next()
{
    // The flag is cleared as the buffered token is moved out, so the emptied m_peeked is not
    // handed out again.
    if (m_has_peeked)
    {
        m_has_peeked = false;
        return std::move(m_peeked);
    }
    return scan();
}

// The reference points into m_peeked: next() moves the token away and a later scan overwrites it,
// so take what must outlast that.
const Token& Lexer::peek()
{
    if (!m_has_peeked)
    {
        m_peeked = scan();
        m_has_peeked = true;
    }
    return m_peeked;
}

// Needs m_position below the size of the text; callers test that first.
char Lexer::advance() noexcept
{
    const char c = m_text[m_position++];
    if (c == '\n')
    {
        ++m_line;
        m_column = 1;
    }
    else
    {
        ++m_column;
    }
    return c;
}

void Lexer::skip_layout() noexcept
{
    while (m_position < m_text.size())
    {
        const char c = m_text[m_position];
        if (is_layout(c))
        {
            advance();
        }
        else if (c == ';')
        {
            // The newline is left for the outer loop, which takes it as layout and so advances the
            // line.
            while (m_position < m_text.size() && m_text[m_position] != '\n')
            {
                advance();
            }
        }
        else
        {
            return;
        }
    }
}

Token Lexer::scan()
{
    skip_layout();
    const SourceLocation start = here();
    if (m_position == m_text.size())
    {
        // The position stays at the end, so further calls give End again at the same location.
        return { TokenKind::End, {}, start };
    }
    const char c = advance();
    // Parentheses are most tokens: their texts are built from the character,
    // which needs no length look-up.
    if (c == '(')
    {
        return { TokenKind::LeftParenthesis, std::string(1, c), start };
    }
    if (c == ')')
    {
        return { TokenKind::RightParenthesis, std::string(1, c), start };
    }
    if (c == '"')
    {
        return scan_quoted(start);
    }
    // The first character is already consumed, hence the minus one: in "(foo)" the word starts at
    // 1, the loop stops at 4 and substr(1, 3) gives foo.
    const std::size_t first = m_position - 1;
    while (m_position < m_text.size() && !ends_bare_word(m_text[m_position]))
    {
        advance();
    }
    const std::string_view word = m_text.substr(first, m_position - first);
    // A quoted "<invalid>" goes through scan_quoted instead and is accepted as a name.
    if (word == invalid_placeholder)
    {
        throw_invalid_placeholder(start, m_trail);
    }
    if (is_keyword_word(word))
    {
        return { TokenKind::Keyword, std::string(word.substr(1)), start };
    }
    return { TokenKind::Word, std::string(word), start };
}

Token Lexer::scan_quoted(SourceLocation start)
{
    std::string name;
    while (true)
    {
        if (m_position == m_text.size())
        {
            throw_unterminated_name(start, m_trail);
        }
        // Escape errors point at the backslash, whereas an unterminated name is reported at its
        // opening quote.
        const SourceLocation at = here();
        const char c = advance();
        if (c == '"')
        {
            return { TokenKind::Quoted, std::move(name), start };
        }
        if (c != '\\')
        {
            name += c;
            continue;
        }
        // Without this test a backslash as the last character would make advance() read past the
        // end.
        if (m_position == m_text.size())
        {
            throw_unterminated_name(start, m_trail);
        }
        switch (const char escape = advance())
        {
            case '"':
            case '\\':
                name += escape;
                break;
            case 'n':
                name += '\n';
                break;
            case 'r':
                name += '\r';
                break;
            case 't':
                name += '\t';
                break;
            case 'x':
                // A byte: fmt writes bytes that are no valid UTF-8 this way.
                name += static_cast<char>(read_hex(2, at));
                break;
            case 'u':
                append_utf8(name, read_hex(4, at));
                break;
            case 'U':
            {
                const std::uint32_t code_point = read_hex(8, at);
                if (code_point > 0x10FFFF)
                {
                    // Ten bytes are the backslash, the U and its eight digits.
                    throw_bad_escape(m_text.substr(m_position - 10, 10), at, m_trail);
                }
                append_utf8(name, code_point);
                break;
            }
            default:
                throw_bad_escape(m_text.substr(m_position - 2, character_end() - (m_position - 2)), at, m_trail);
        }
    }
}

std::size_t Lexer::character_end() const noexcept
{
    std::size_t end = m_position;
    while (end < m_text.size() && (static_cast<unsigned char>(m_text[end]) & 0xC0) == 0x80)
    {
        ++end;
    }
    return end;
}

std::uint32_t Lexer::read_hex(std::size_t digits, SourceLocation escape)
{
    // The backslash and the escape letter are already consumed, so the quoted text of an error
    // starts two bytes back.
    const std::size_t first = m_position - 2;
    std::uint32_t value = 0;
    for (std::size_t i = 0; i < digits; ++i)
    {
        if (m_position == m_text.size() || !std::isxdigit(static_cast<unsigned char>(m_text[m_position])))
        {
            // The escape up to and with the character that ends it.
            std::size_t end = m_position;
            if (m_position < m_text.size())
            {
                advance();
                end = character_end();
            }
            throw_bad_escape(m_text.substr(first, end - first), escape, m_trail);
        }
        const char c = advance();
        // Shifts in one digit at a time: "1F" gives 1, then 1 * 16 + 15 = 31. Eight digits just
        // fill the 32 bits.
        value = value * 16 + static_cast<std::uint32_t>(std::isdigit(static_cast<unsigned char>(c)) ? c - '0' : std::tolower(static_cast<unsigned char>(c)) - 'a' + 10);
    }
    return value;
}

}
