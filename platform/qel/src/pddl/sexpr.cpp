#include "pddl/sexpr.hpp"

#include "pddl/parser.hpp"

#include <cctype>
#include <fmt/format.h>
#include <fstream>
#include <sstream>

namespace qel
{
PddlError::PddlError(const std::string& source, std::uint32_t line, std::uint32_t column, const std::string& message) :
    std::invalid_argument(fmt::format("{}:{}:{}: {}", source, line, column, message))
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

class Reader
{
public:
    Reader(std::string_view text, const Source& source) : m_text(text), m_source(source) {}

    SExpr read_document()
    {
        skip_blanks();
        if (at_end())
            m_source.fail(m_line, m_column, "expected '(' but the text is empty");
        if (peek() != '(')
            m_source.fail(m_line, m_column, fmt::format("expected '(' but found '{}'", peek()));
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

    // Iterative, so that deeply nested input cannot exhaust the native stack.
    SExpr read()
    {
        std::vector<SExpr> open;
        while (true)
        {
            skip_blanks();
            if (at_end())
            {
                const auto& innermost = open.back();
                m_source.fail(innermost.line, innermost.column, "unbalanced parentheses: this '(' is never closed");
            }
            SExpr node;
            node.line = m_line;
            node.column = m_column;
            const char c = peek();
            if (c == '(')
            {
                // The readers above walk the nesting recursively.
                if (open.size() >= max_depth)
                    m_source.fail(m_line, m_column, fmt::format("the text is nested too deeply (more than {} levels)", max_depth));
                advance();
                node.is_list = true;
                open.push_back(std::move(node));
                continue;
            }
            if (c == ')')
            {
                if (open.empty())
                    m_source.fail(m_line, m_column, "unbalanced parentheses: unexpected ')'");
                advance();
                node = std::move(open.back());
                open.pop_back();
            }
            else
            {
                // '?' starts a variable even right after a name: "(at?x)" is "(at ?x)".
                while (!at_end() && !std::isspace(static_cast<unsigned char>(peek())) && peek() != '(' && peek() != ')' && peek() != ';'
                       && !(peek() == '?' && !node.symbol.empty()))
                {
                    node.symbol.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(peek()))));
                    advance();
                }
            }
            if (open.empty())
                return node;
            open.back().items.push_back(std::move(node));
        }
    }

    std::string_view m_text;
    const Source& m_source;
    std::size_t m_position = 0;
    std::uint32_t m_line = 1;
    std::uint32_t m_column = 1;
};
}

SExpr read_sexpr(std::string_view text, const Source& source) { return Reader(text, source).read_document(); }

std::string read_file(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    if (!file)
        throw PddlError(path, 1, 1, "cannot open the file");
    std::ostringstream content;
    content << file.rdbuf();
    return content.str();
}
}
