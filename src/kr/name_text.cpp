/*
 * Steps through names one UTF-8 sequence at a time and writes them as bare words, quoted tokens or
 * bounded error texts. Validation, quoting and cutting all advance by the sequence length, where 0
 * marks a byte that starts no valid sequence: it is refused in a bare word and escaped elsewhere.
 * One test picks between the bare and the quoted token, and both quoted forms share one writer
 * that differs only in which characters past ASCII it leaves as they are.
 */
#include "kr/name_text.hpp"

#include "foundation/invisible_characters.hpp"

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <ostream>
#include <utility>

namespace talvo::kr
{

namespace
{
/// "\x" + two lowercase hexadecimal digits of `byte`.
fmt::appender write_byte_escape(fmt::appender out, std::uint32_t byte) { return fmt::format_to(out, "\\x{:02x}", byte); }

/// Whether a printable ASCII byte stands in a quoted name as it is.
constexpr bool is_plain_ascii(unsigned char byte) noexcept { return byte >= 0x20 && byte < 0x7F && byte != '"' && byte != '\\'; }
}

std::size_t utf8_sequence_length(std::string_view text) noexcept
{
    if (text.empty())
    {
        return 0;
    }
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    // The size test comes first, so a sequence cut off by the end of the text yields false instead
    // of a read past it.
    const auto continues = [&](std::size_t i, unsigned char low = 0x80, unsigned char high = 0xBF) { return i < text.size() && byte(i) >= low && byte(i) <= high; };
    const unsigned char lead = byte(0);
    if (lead < 0x80)
    {
        return 1;
    }
    // Leads 0xC0 and 0xC1 could only encode values below 0x80, which is overlong; like stray
    // continuation bytes they fall through to the final 0.
    if (lead >= 0xC2 && lead <= 0xDF)
    {
        return continues(1) ? 2 : 0;
    }
    if (lead >= 0xE0 && lead <= 0xEF)
    {
        // Only the second byte needs a narrower range: below 0xA0 after 0xE0 is overlong, above
        // 0x9F after 0xED is a surrogate. ED A0 80 would be U+D800 and gives 0.
        const unsigned char low = lead == 0xE0 ? 0xA0 : 0x80;
        const unsigned char high = lead == 0xED ? 0x9F : 0xBF;
        return continues(1, low, high) && continues(2) ? 3 : 0;
    }
    if (lead >= 0xF0 && lead <= 0xF4)
    {
        // The same narrowing for four bytes: below 0x90 after 0xF0 is overlong, above 0x8F after
        // 0xF4 lies past U+10FFFF.
        const unsigned char low = lead == 0xF0 ? 0x90 : 0x80;
        const unsigned char high = lead == 0xF4 ? 0x8F : 0xBF;
        return continues(1, low, high) && continues(2) && continues(3) ? 4 : 0;
    }
    return 0;
}

std::uint32_t utf8_code_point(std::string_view text, std::size_t length) noexcept
{
    // Going through unsigned char keeps a byte of 0x80 or more from being sign-extended where char
    // is signed.
    const auto byte = [&](std::size_t i) { return static_cast<std::uint32_t>(static_cast<unsigned char>(text[i])); };
    switch (length)
    {
        case 1:
            return byte(0);
        case 2:
            // C3 A9 gives (0x03 << 6) | 0x29 = 0xE9.
            return ((byte(0) & 0x1F) << 6) | (byte(1) & 0x3F);
        case 3:
            return ((byte(0) & 0x0F) << 12) | ((byte(1) & 0x3F) << 6) | (byte(2) & 0x3F);
        // Taken for length 4, but a length of 0 would land here too and read four bytes, so
        // callers must test for 0 first.
        default:
            return ((byte(0) & 0x07) << 18) | ((byte(1) & 0x3F) << 12) | ((byte(2) & 0x3F) << 6) | (byte(3) & 0x3F);
    }
}

bool is_valid_utf8(std::string_view text) noexcept
{
    std::size_t position = 0;
    while (position < text.size())
    {
        if (static_cast<unsigned char>(text[position]) < 0x80)
        {
            ++position;
            continue;
        }
        const std::size_t length = utf8_sequence_length(text.substr(position));
        if (length == 0)
        {
            return false;
        }
        position += length;
    }
    return true;
}

bool reads_as_bare_word(std::string_view name) noexcept
{
    if (name.empty() || is_keyword_word(name) || name == invalid_placeholder)
    {
        return false;
    }
    bool ascii = true;
    for (const char c : name)
    {
        if (ends_bare_word(c))
        {
            return false;
        }
        // Tracked in the same pass so that only names with bytes past ASCII pay for the UTF-8
        // check.
        ascii = ascii && static_cast<unsigned char>(c) < 0x80;
    }
    return ascii || is_valid_utf8(name);
}

bool error_texts_escape(std::uint32_t code_point) noexcept { return (code_point >= 0x80 && code_point <= 0x9F) || zub::prints_as_nothing(code_point); }

namespace
{
/// `write_quoted_name`, and with `readable` `write_readable_quoted_name`.
fmt::appender write_quoted(fmt::appender out, std::string_view name, bool readable)
{
    *out++ = '"';
    // Start of the run not yet written. Characters that stand as they are only move `position`;
    // the run is copied in one piece before the next escape and once more at the end.
    std::size_t copied = 0;
    std::size_t position = 0;
    while (position < name.size())
    {
        const auto byte = static_cast<unsigned char>(name[position]);
        if (is_plain_ascii(byte))
        {
            ++position;
            continue;
        }
        const std::size_t length = byte < 0x80 ? 1 : utf8_sequence_length(name.substr(position));
        const std::uint32_t code_point = length == 0 ? 0 : utf8_code_point(name.substr(position), length);
        // Length 1 must not pass here: a double quote or backslash counts as printable and would
        // go out without its backslash, ending or garbling the quoted name.
        if (length > 1 && (readable ? !error_texts_escape(code_point) : fmt::detail::is_printable(code_point)))
        {
            position += length;
            continue;
        }
        out = std::copy(name.data() + copied, name.data() + position, out);
        if (length == 0)
        {
            out = write_byte_escape(out, byte);
            ++position;
        }
        else
        {
            switch (code_point)
            {
                case '"':
                case '\\':
                    *out++ = '\\';
                    *out++ = static_cast<char>(code_point);
                    break;
                case '\n':
                    out = fmt::format_to(out, "\\n");
                    break;
                case '\r':
                    out = fmt::format_to(out, "\\r");
                    break;
                case '\t':
                    out = fmt::format_to(out, "\\t");
                    break;
                default:
                    // Below 0x80 one byte; from 0x80 on a code point, which
                    // "\xHH" would not give back.
                    out = code_point < 0x80 ? write_byte_escape(out, code_point) : zub::write_code_point_escape(out, code_point);
            }
            position += length;
        }
        copied = position;
    }
    out = std::copy(name.data() + copied, name.data() + name.size(), out);
    *out++ = '"';
    return out;
}
}

fmt::appender write_quoted_name(fmt::appender out, std::string_view name) { return write_quoted(out, name, false); }

fmt::appender write_readable_quoted_name(fmt::appender out, std::string_view name) { return write_quoted(out, name, true); }

fmt::appender write_name_token(fmt::appender out, std::string_view name)
{
    if (reads_as_bare_word(name))
    {
        return std::copy(name.begin(), name.end(), out);
    }
    return write_quoted_name(out, name);
}

void write_name_token(std::ostream& out, std::string_view name)
{
    if (reads_as_bare_word(name))
    {
        out << name;
        return;
    }
    // The quoting writer only appends to an fmt buffer, so the text is built there and handed to
    // the stream as raw bytes.
    fmt::memory_buffer quoted;
    write_quoted_name(fmt::appender(quoted), name);
    out.write(quoted.data(), static_cast<std::streamsize>(quoted.size()));
}

void write_optional_name_token(std::ostream& out, std::string_view name)
{
    if (!name.empty())
    {
        write_name_token(out, name);
    }
}

namespace
{
/// The bytes of the first `shown_name_length` characters of `name` (an
/// invalid byte counts as one), and whether the name goes on past them.
std::pair<std::size_t, bool> shown_prefix(std::string_view name) noexcept
{
    std::size_t end = 0;
    for (std::size_t characters = 0; end < name.size(); ++characters)
    {
        // Tested only while bytes remain, so a name of exactly 200 characters is not marked as
        // cut, while one of 201 is.
        if (characters == shown_name_length)
        {
            return { end, true };
        }
        // An invalid byte has length 0; counting it as 1 keeps the loop moving.
        end += std::max<std::size_t>(utf8_sequence_length(name.substr(end)), 1);
    }
    return { end, false };
}
}

std::string shown_name(std::string_view name)
{
    const auto [end, cut] = shown_prefix(name);
    std::string shown;
    // Room for the prefix and "..."; escapes can still make the string grow.
    shown.reserve(end + 3);
    for (std::size_t position = 0; position < end;)
    {
        const std::size_t length = utf8_sequence_length(name.substr(position));
        const std::uint32_t code_point = length == 0 ? 0 : utf8_code_point(name.substr(position), length);
        const auto byte = static_cast<unsigned char>(name[position]);
        if (byte == '\n')
        {
            shown += "\\n";
        }
        else if (byte == '\r')
        {
            shown += "\\r";
        }
        else if (byte == '\t')
        {
            shown += "\\t";
        }
        else if (length == 0 || byte < 0x20 || byte == 0x7F)
        {
            fmt::format_to(std::back_inserter(shown), "\\x{:02x}", byte);
        }
        else if (error_texts_escape(code_point))
        {
            zub::write_code_point_escape(std::back_inserter(shown), code_point);
        }
        else
        {
            shown.append(name.substr(position, length));
        }
        position += std::max<std::size_t>(length, 1);
    }
    if (cut)
    {
        shown += "...";
    }
    return shown;
}

std::string shown_quoted_name(std::string_view name)
{
    const auto [end, cut] = shown_prefix(name);
    fmt::memory_buffer quoted;
    write_readable_quoted_name(fmt::appender(quoted), name.substr(0, end));
    std::string shown = fmt::to_string(quoted);
    if (cut)
    {
        // Goes before the closing quote, so the dots stand inside the quotes; the text holds at
        // least its two quotes, so the position is valid.
        shown.insert(shown.size() - 1, "...");
    }
    return shown;
}

}
