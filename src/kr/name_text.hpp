#pragma once

// How names stand in the text languages of the kr library (constructors,
// grammars, sketches, classifiers, modules and programs). The readers' lexer
// splits a text by the character classes below, and every printer writes a
// name through `NameToken`, `OptionalNameToken` or `QuotedName`, so that a
// printed name reads back as the same bytes:
// - a bare word is a run of bytes none of which is layout, '(', ')', '"' or
//   ';'; one that starts with ':' and goes on is a keyword, and the word
//   "<invalid>" stands for an empty constructor, so neither is a name;
// - a quoted name stands between double quotes, with the escapes of fmt's
//   debug presentation of strings ("{:?}"): "\"", "\\", "\n", "\r", "\t",
//   "\xHH" for one byte, "\uHHHH" and "\UHHHHHHHH" for a code point.

#include <fmt/format.h>

#include <cstddef>
#include <cstdint>
#include <iosfwd>
#include <string>
#include <string_view>

namespace talvo::kr
{

/// Whether `c` is layout: it only separates tokens.
constexpr bool is_layout(char c) noexcept { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }

/// Whether `c` ends a bare word (and cannot stand in one).
constexpr bool ends_bare_word(char c) noexcept { return is_layout(c) || c == '(' || c == ')' || c == '"' || c == ';'; }

/// Whether a bare word is a keyword: ":" followed by the keyword's word.
constexpr bool is_keyword_word(std::string_view word) noexcept { return word.size() > 1 && word.front() == ':'; }

/// The bare word that stands for an empty constructor in printed texts; the
/// readers refuse it.
inline constexpr std::string_view invalid_placeholder = "<invalid>";

/// The length of the valid UTF-8 sequence that starts `text` (strict: no
/// overlong forms, surrogates or code points past U+10FFFF), or 0 when it
/// starts with none (or is empty).
std::size_t utf8_sequence_length(std::string_view text) noexcept;

/// The code point of the valid UTF-8 sequence of `length` bytes (as
/// `utf8_sequence_length` gives it, at least 1) at the start of `text`.
std::uint32_t utf8_code_point(std::string_view text, std::size_t length) noexcept;

/// Whether `text` is valid UTF-8 throughout.
bool is_valid_utf8(std::string_view text) noexcept;

/// Whether `name`, written as it is, reads back as one bare word with the
/// same bytes: it is not empty, holds no byte that ends a bare word, is no
/// keyword nor the invalid placeholder, and is valid UTF-8 (so that printed
/// texts are).
bool reads_as_bare_word(std::string_view name) noexcept;

/// Writes `name` as a quoted name: as fmt's "{:?}" does, but for the code
/// points U+0080 to U+00FF that fmt escapes as "\xHH", which read back as a
/// single byte; those are written "\u00HH". Bytes that are no valid UTF-8
/// are written "\xHH", so that a quoted name is valid UTF-8 itself.
fmt::appender write_quoted_name(fmt::appender out, std::string_view name);

/// Whether error texts show `code_point`, in a name or a word, as a code
/// point escape: a C1 control, or a character that prints as nothing or as a
/// blank other than the space (`zub::prints_as_nothing`). Every other one
/// past ASCII stands as it is.
bool error_texts_escape(std::uint32_t code_point) noexcept;

/// The same as error texts show it: beyond ASCII, the code points that
/// `error_texts_escape` names are escaped and all others stand as they are,
/// as in a bare word, whether or not fmt takes them as printable. It reads
/// back as the same name.
fmt::appender write_readable_quoted_name(fmt::appender out, std::string_view name);

/// The most characters of a name that an error text shows; a longer name is
/// cut there and "..." follows.
inline constexpr std::size_t shown_name_length = 200;

/// A name as error texts show it, so that every message is valid UTF-8, of
/// bounded length and shows every character it quotes: bytes that are no
/// valid UTF-8 and C0 controls escaped as the printed form escapes them
/// ("\xff", "\n"), C1 controls and the characters that print as nothing or
/// as a blank other than the space as code points ("\u0085", "\u00a0";
/// `error_texts_escape`), every other character as it is, cut after
/// `shown_name_length` characters with "...".
std::string shown_name(std::string_view name);

/// The same as a quoted name (`write_readable_quoted_name`).
std::string shown_quoted_name(std::string_view name);

/// Writes `name` as one name token: bare when it reads back as one bare
/// word, else quoted (the empty name as `""`).
fmt::appender write_name_token(fmt::appender out, std::string_view name);

/// The same onto a stream: a bare name goes to the stream directly.
void write_name_token(std::ostream& out, std::string_view name);

/// Writes `name` where it stands alone before a ")" and the readers take a
/// missing name as the empty one: nothing for the empty name, else its
/// name token.
void write_optional_name_token(std::ostream& out, std::string_view name);

/// A name that is always quoted (planning symbols, action names).
struct QuotedName
{
    std::string_view name;
};

/// A name written as one name token (`write_name_token`).
struct NameToken
{
    std::string_view name;
};

/// A name written where it may be left out (`write_optional_name_token`).
struct OptionalNameToken
{
    std::string_view name;
};

}

template<>
struct fmt::formatter<talvo::kr::QuotedName>
{
    constexpr auto parse(format_parse_context& context) { return context.begin(); }
    auto format(const talvo::kr::QuotedName& name, format_context& context) const { return talvo::kr::write_quoted_name(context.out(), name.name); }
};

template<>
struct fmt::formatter<talvo::kr::NameToken>
{
    constexpr auto parse(format_parse_context& context) { return context.begin(); }
    auto format(const talvo::kr::NameToken& name, format_context& context) const { return talvo::kr::write_name_token(context.out(), name.name); }
};

template<>
struct fmt::formatter<talvo::kr::OptionalNameToken>
{
    constexpr auto parse(format_parse_context& context) { return context.begin(); }
    auto format(const talvo::kr::OptionalNameToken& name, format_context& context) const
    {
        return name.name.empty() ? context.out() : talvo::kr::write_name_token(context.out(), name.name);
    }
};
