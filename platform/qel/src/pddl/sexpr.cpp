#include "pddl/sexpr.hpp"

#include "foundation/invisible_characters.hpp"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstring>
#include <fmt/format.h>
#include <iterator>

namespace qel
{
namespace
{
/// The UTF-8 character at the start of a text: its length in bytes, 0 where
/// the bytes there are no UTF-8 character (a stray or missing continuation
/// byte, an overlong form, a surrogate or a value beyond U+10FFFF).
struct Utf8Character
{
    std::size_t length = 0;
    std::uint32_t code_point = 0;
};

Utf8Character utf8_character(std::string_view text)
{
    const auto lead = static_cast<unsigned char>(text.front());
    const std::size_t length = lead < 0x80 ? 1 : (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xE ? 3 : (lead >> 3) == 0x1E ? 4 : 0;
    if (length == 0 || length > text.size())
        return {};
    static constexpr std::array<unsigned char, 5> lead_bits { 0, 0x7F, 0x1F, 0x0F, 0x07 };
    static constexpr std::array<std::uint32_t, 5> smallest { 0, 0, 0x80, 0x800, 0x10000 };
    std::uint32_t code_point = lead & lead_bits[length];
    for (std::size_t i = 1; i < length; ++i)
    {
        const auto byte = static_cast<unsigned char>(text[i]);
        if ((byte >> 6) != 0x2)
            return {};
        code_point = (code_point << 6) | (byte & 0x3F);
    }
    if (code_point < smallest[length] || code_point > 0x10FFFF || (code_point >= 0xD800 && code_point <= 0xDFFF))
        return {};
    return { length, code_point };
}

/// C0 controls, DEL and C1 controls.
bool is_control(std::uint32_t code_point) { return code_point < 0x20 || (code_point >= 0x7F && code_point <= 0x9F); }
}

std::string readable_text(std::string_view text)
{
    std::string result;
    result.reserve(text.size());
    while (!text.empty())
    {
        const auto character = utf8_character(text);
        const auto length = std::max<std::size_t>(1, character.length);
        if (character.length == 0 || is_control(character.code_point))
            for (const auto byte : text.substr(0, length))
                result += fmt::format("\\x{:02x}", static_cast<unsigned char>(byte));
        else if (zub::prints_as_nothing(character.code_point))
            zub::write_code_point_escape(std::back_inserter(result), character.code_point);
        else
            result.append(text.substr(0, length));
        text.remove_prefix(length);
    }
    return result;
}

PddlError::PddlError(const std::string& source, std::uint32_t line, std::uint32_t column, const std::string& message) :
    std::invalid_argument(readable_text(fmt::format("{}:{}:{}: {}", source, line, column, message)))
{
}

FileError::FileError(std::string path, int error_number) :
    std::runtime_error(fmt::format("{}: '{}'", std::strerror(error_number), readable_text(path))), m_path(std::move(path)), m_error_number(error_number)
{
}
}

namespace qel::pddl
{
void Source::fail(const SExpr& at, const std::string& message) const { fail(at.line, at.column, message); }

void Source::fail(std::uint32_t line, std::uint32_t column, const std::string& message) const { throw PddlError(name, line, column, message); }

namespace
{
constexpr std::size_t max_depth = 1000;

/// The bytes that a name takes as they are but for their case, and that end
/// no name: printable ASCII but the blank, the parentheses, ';' and '?' (which
/// starts a variable after a name).
constexpr std::array<bool, 256> plain_name_bytes = []
{
    std::array<bool, 256> plain {};
    for (unsigned byte = 0x21; byte < 0x7F; ++byte)
        plain[byte] = byte != '(' && byte != ')' && byte != ';' && byte != '?';
    return plain;
}();

constexpr char ascii_lowercase(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

class Reader
{
public:
    Reader(std::string_view text, const Source& source) : m_text(text), m_source(source) {}

    Document read_document()
    {
        // A UTF-8 byte-order mark before the text is no part of it.
        if (m_text.starts_with("\xEF\xBB\xBF"))
            m_position = 3;
        skip_blanks();
        if (at_end())
            m_source.fail(m_line, m_column, "expected '(' but the text is empty");
        if (peek() != '(')
            m_source.fail(m_line, m_column, fmt::format("expected '(' but found '{}'", character()));
        auto document = read();
        skip_blanks();
        if (!at_end() && peek() == ')')
            m_source.fail(m_line, m_column, "unbalanced parentheses: unexpected ')'");
        if (!at_end())
            m_source.fail(m_line, m_column, "unexpected text after the closing parenthesis");
        return document;
    }

private:
    bool at_end() const { return m_position >= m_text.size(); }
    char peek() const { return m_text[m_position]; }

    /// The whole character at the position, for messages.
    std::string character() const
    {
        const auto rest = m_text.substr(m_position);
        const auto length = std::max<std::size_t>(1, utf8_character(rest).length);
        return std::string(rest.substr(0, length));
    }

    void advance()
    {
        if (m_text[m_position] == '\n')
        {
            ++m_line;
            m_column = 1;
        }
        else
        {
            ++m_column;
        }
        ++m_position;
    }

    void skip_blanks()
    {
        while (!at_end())
        {
            if (std::isspace(static_cast<unsigned char>(peek())))
                advance();
            else if (peek() == ';')
                while (!at_end() && peek() != '\n')
                    advance();
            else
                break;
        }
    }

    /// Reads a name (a symbol, variable, keyword or number) into `name`: whole
    /// UTF-8 characters up to a blank, a parenthesis or ';', the first of them
    /// ASCII, none of them a control character. A byte that starts no UTF-8
    /// character or a control character is refused where it stands, so that
    /// every name read is printable text. Runs of plain ASCII, most of any
    /// name, are taken whole; a character is checked on its own only where
    /// such a run ends inside the name.
    void read_name(std::string& name)
    {
        while (true)
        {
            read_plain_ascii(name);
            // '?' starts a variable even right after a name: "(at?x)" is "(at ?x)".
            if (at_end() || std::isspace(static_cast<unsigned char>(peek())) || peek() == '(' || peek() == ')' || peek() == ';'
                || (peek() == '?' && !name.empty()))
                return;
            // A control character, a byte beyond ASCII or one that is no UTF-8.
            const auto next = utf8_character(m_text.substr(m_position));
            if (next.length == 0 || is_control(next.code_point) || (name.empty() && next.code_point >= 0x80))
                m_source.fail(m_line, m_column, fmt::format("unexpected character '{}'", character()));
            name.append(m_text.substr(m_position, next.length));
            m_position += next.length;
            m_column += static_cast<std::uint32_t>(next.length);
        }
    }

    /// Appends the run of `plain_name_bytes` at the position to `name`,
    /// lower-cased, and moves past it; a '?' stands at its start if `name` is
    /// empty. Nothing of it can be refused and none of it is a line break.
    void read_plain_ascii(std::string& name)
    {
        std::size_t end = m_position;
        if (name.empty() && end < m_text.size() && m_text[end] == '?')
            ++end;
        while (end < m_text.size() && plain_name_bytes[static_cast<unsigned char>(m_text[end])])
            ++end;
        const std::size_t start = name.size();
        name.resize(start + (end - m_position));
        std::transform(m_text.begin() + m_position, m_text.begin() + end, name.begin() + start, ascii_lowercase);
        m_column += static_cast<std::uint32_t>(end - m_position);
        m_position = end;
    }

    /// The lists that `read` has open, outermost first, each with the items
    /// read so far, and whether more than `Document::released_in_place` were
    /// open at once. Where the reading fails, they are destroyed in the same
    /// stack at any depth, as a `Document` is: moved into a vector of their
    /// own first, so that the address of the one that the reader grows never
    /// leaves its frame and the compiler keeps that vector in registers.
    struct OpenLists
    {
        std::vector<SExpr> lists;
        bool deep = false;

        ~OpenLists()
        {
            if (deep) [[unlikely]]
            {
                auto remaining = std::move(lists);
                release_deep_lists(remaining);
            }
        }
    };

    // Iterative, so that deeply nested input cannot exhaust the native stack.
    Document read()
    {
        OpenLists open;
        while (true)
        {
            skip_blanks();
            if (at_end())
            {
                const auto& innermost = open.lists.back();
                m_source.fail(innermost.line, innermost.column, "unbalanced parentheses: this '(' is never closed");
            }
            SExpr node;
            node.line = m_line;
            node.column = m_column;
            const char c = peek();
            if (c == '(')
            {
                if (open.lists.size() >= Document::released_in_place) [[unlikely]]
                {
                    // The readers above walk the nesting recursively.
                    if (open.lists.size() >= max_depth)
                        m_source.fail(m_line, m_column, fmt::format("the text is nested too deeply (more than {} levels)", max_depth));
                    open.deep = true;
                }
                advance();
                node.is_list = true;
                open.lists.push_back(std::move(node));
                continue;
            }
            if (c == ')')
            {
                if (open.lists.empty())
                    m_source.fail(m_line, m_column, "unbalanced parentheses: unexpected ')'");
                advance();
                node = std::move(open.lists.back());
                open.lists.pop_back();
            }
            else
            {
                read_name(node.symbol);
            }
            if (open.lists.empty())
                return Document(std::move(node), open.deep);
            open.lists.back().items.push_back(std::move(node));
        }
    }

    std::string_view m_text;
    const Source& m_source;
    std::size_t m_position = 0;
    std::uint32_t m_line = 1;
    std::uint32_t m_column = 1;
};
}

Document read_sexpr(std::string_view text, const Source& source) { return Reader(text, source).read_document(); }
}
