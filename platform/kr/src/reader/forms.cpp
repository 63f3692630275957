/*
 * Reads the small parenthesised pieces that larger forms are built of, taking tokens one by one
 * from a lexer the caller shares. A caller lets `read_atoms` open a list, or opens it itself and
 * hands the token to `read_atoms_after`; on return the list's ")" is consumed. Each atom ends in
 * `read_optional_name`, which takes the atom's ")" as well. A wrong token is reported at its own
 * place, but a text that ends inside a form is reported at the "(" left open.
 */
#include "reader/forms.hpp"

#include "kr/name_text.hpp"
#include "reader/reader.hpp"

#include <algorithm>
#include <array>

namespace talvo::kr::reader
{

namespace
{
constexpr std::array<std::string_view, 4> condition_keywords { "positive", "negative", "equal_zero", "greater_zero" };
constexpr std::array<std::string_view, 5> effect_keywords { "positive", "negative", "unchanged", "increases", "decreases" };
}

Token open_keyword(Lexer& lexer, const Trail& trail, std::string_view expected, SourceLocation& keyword_location)
{
    const Token open = read_open(lexer, trail, expected);
    Token keyword = lexer.next();
    if (keyword.kind == TokenKind::End)
    {
        throw_unclosed_parenthesis(open.location, trail);
    }
    if (keyword.kind != TokenKind::Keyword)
    {
        throw_unexpected_token(expected, describe(keyword), keyword.location, trail);
    }
    keyword_location = keyword.location;
    // The returned token stands for the whole form: a later unclosed-parenthesis error uses its
    // location and so points at the "(". The keyword's own place survives only in
    // `keyword_location`.
    keyword.location = open.location;
    return keyword;
}

Token open_form(Lexer& lexer, const Trail& trail, std::string_view keyword, std::string_view expected)
{
    SourceLocation keyword_location;
    Token open = open_keyword(lexer, trail, expected, keyword_location);
    if (open.text != keyword)
    {
        // The keyword's text is held and compared without its colon, so the message puts it back.
        throw_unknown_keyword(":" + open.text, keyword_location, trail);
    }
    return open;
}

bool is_name(const Token& token) noexcept { return token.kind == TokenKind::Word || token.kind == TokenKind::Quoted; }

void check_name(const Token& token, const Trail& trail)
{
    // ASCII is valid UTF-8 already, so the full check runs only for a name with a byte of 0x80 or
    // more. Without the cast, such bytes would be negative where `char` is signed and would pass
    // as ASCII.
    const bool ascii = std::all_of(token.text.begin(), token.text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
    if (!ascii && !is_valid_utf8(token.text))
    {
        throw_name_not_utf8(describe(token), token.location, trail);
    }
}

Name read_optional_name(Lexer& lexer, const Trail& trail, const Token& open)
{
    if (closes(lexer, trail, open))
    {
        return { std::string(), open.location };
    }
    Token word = lexer.next();
    if (!is_name(word))
    {
        throw_unexpected_token("a name or ')'", describe(word), word.location, trail);
    }
    check_name(word, trail);
    close(lexer, trail, open);
    return { std::move(word.text), word.location };
}

std::span<const std::string_view> condition_words() noexcept { return condition_keywords; }
std::span<const std::string_view> effect_words() noexcept { return effect_keywords; }

std::vector<Atom> read_atoms(Lexer& lexer, const Trail& trail, std::string_view list, std::span<const std::string_view> words)
{
    const Token open = open_form(lexer, trail, list, list == "conditions" ? "the conditions of a rule" : "the effects of a rule");
    return read_atoms_after(lexer, trail, open, list, words);
}

std::vector<Atom> read_atoms_after(Lexer& lexer, const Trail& trail, const Token& open, std::string_view list, std::span<const std::string_view> words)
{
    const bool conditions = list == "conditions";
    std::vector<Atom> atoms;
    // `closes` throws at the end of the text, so an unclosed list cannot loop forever;
    // "(:conditions)" gives no atoms.
    while (!closes(lexer, trail, open))
    {
        const Token atom = read_open(lexer, trail, conditions ? "a condition" : "an effect");
        Token keyword = lexer.next();
        if (keyword.kind == TokenKind::End)
        {
            throw_unclosed_parenthesis(atom.location, trail);
        }
        if (keyword.kind != TokenKind::Word)
        {
            throw_unexpected_token(conditions ? "a condition keyword" : "an effect keyword", describe(keyword), keyword.location, trail);
        }
        if (std::find(words.begin(), words.end(), keyword.text) == words.end())
        {
            throw_unknown_keyword(keyword.text, keyword.location, trail);
        }
        auto [symbol, location] = read_optional_name(lexer, trail, atom);
        // An empty text at the atom's own "(" is how `read_optional_name` says that no name was
        // written. For "(positive)" the symbol's location thus moves from the "(" to the word
        // `positive`.
        if (symbol.empty() && location == atom.location)
        {
            location = keyword.location;
        }
        atoms.push_back({ std::move(keyword.text), std::move(symbol), keyword.location, location });
    }
    return atoms;
}

}
