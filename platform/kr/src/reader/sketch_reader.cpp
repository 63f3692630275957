#include "reader/sketch_reader.hpp"

#include "reader/errors.hpp"
#include "reader/forms.hpp"
#include "reader/lexer.hpp"
#include "reader/reader.hpp"

#include <array>
#include <algorithm>
#include <string>
#include <utility>

namespace talvo::kr::reader
{

namespace
{
constexpr std::array<std::string_view, 4> condition_keywords { "positive", "negative", "equal_zero", "greater_zero" };
constexpr std::array<std::string_view, 5> effect_keywords { "positive", "negative", "unchanged", "increases", "decreases" };

class SketchReader
{
public:
    SketchReader(std::string_view text, const KeywordTable& table) : m_lexer(text, m_trail), m_constructors(table, m_lexer, m_trail) {}

    ast::Sketch read()
    {
        const Token open = open_form("sketch", "a sketch");
        ast::Sketch sketch;
        const Token features = open_form("features", "the features of a sketch");
        while (!closes(features))
        {
            sketch.features.push_back(read_feature());
        }
        const Token rules = open_form("rules", "the rules of a sketch");
        while (!closes(rules))
        {
            sketch.rules.push_back(read_rule());
        }
        close(open);
        read_end(m_lexer, m_trail);
        return sketch;
    }

private:
    /// The "(" and the form keyword that `expected` begins: the keyword
    /// token, located at its "(".
    Token open_keyword(std::string_view expected, SourceLocation& keyword_location)
    {
        const Token open = read_open(m_lexer, m_trail, expected);
        Token keyword = m_lexer.next();
        if (keyword.kind == TokenKind::End)
        {
            throw_unclosed_parenthesis(open.location, m_trail);
        }
        if (keyword.kind != TokenKind::Keyword)
        {
            throw_unexpected_token(expected, describe(keyword), keyword.location, m_trail);
        }
        keyword_location = keyword.location;
        keyword.location = open.location;
        return keyword;
    }

    /// "(:<keyword>"; another form keyword throws `ParseError`.
    Token open_form(std::string_view keyword, std::string_view expected)
    {
        SourceLocation keyword_location;
        Token open = open_keyword(expected, keyword_location);
        if (open.text != keyword)
        {
            throw_unknown_keyword(":" + open.text, keyword_location, m_trail);
        }
        return open;
    }

    bool closes(const Token& open) { return reader::closes(m_lexer, m_trail, open); }
    void close(const Token& open) { reader::close(m_lexer, m_trail, open); }

    /// An optional bare word before the ")" of `open`: the symbol and its
    /// location (`open`'s without a symbol).
    std::pair<std::string, SourceLocation> read_symbol(const Token& open)
    {
        if (closes(open))
        {
            return { std::string(), open.location };
        }
        Token word = m_lexer.next();
        if (word.kind != TokenKind::Word)
        {
            throw_unexpected_token("a symbol or ')'", describe(word), word.location, m_trail);
        }
        close(open);
        return { std::move(word.text), word.location };
    }

    std::string read_symbol_form(std::string_view expected)
    {
        return read_symbol(open_form("symbol", expected)).first;
    }

    ast::SketchFeature read_feature()
    {
        SourceLocation keyword_location;
        const Token open = open_keyword("a feature", keyword_location);
        Category kind = Category::Boolean;
        if (open.text == "numerical")
        {
            kind = Category::Numerical;
        }
        else if (open.text != "boolean")
        {
            throw_unknown_keyword(":" + open.text, keyword_location, m_trail);
        }
        std::string symbol = read_symbol_form("the symbol of a feature");
        const TrailGuard guard(m_trail, "feature", symbol, open.location);
        const Token expression = open_form("expression", "the expression of a feature");
        ast::Constructor constructor = m_constructors.read();
        close(expression);
        close(open);
        return { kind, std::move(symbol), open.location, std::move(constructor) };
    }

    ast::SketchRule read_rule()
    {
        const Token open = open_form("rule", "a rule");
        ast::SketchRule rule { read_symbol_form("the symbol of a rule"), open.location, {}, {} };
        const TrailGuard guard(m_trail, "rule", rule.symbol, open.location);
        const Token expression = open_form("expression", "the expression of a rule");
        rule.conditions = read_atoms("conditions", condition_keywords);
        rule.effects = read_atoms("effects", effect_keywords);
        close(expression);
        close(open);
        return rule;
    }

    template<std::size_t N>
    std::vector<ast::SketchAtom> read_atoms(std::string_view list, const std::array<std::string_view, N>& keywords)
    {
        const Token open = open_form(list, list == "conditions" ? "the conditions of a rule" : "the effects of a rule");
        std::vector<ast::SketchAtom> atoms;
        while (!closes(open))
        {
            const Token atom = read_open(m_lexer, m_trail, list == "conditions" ? "a condition" : "an effect");
            Token keyword = m_lexer.next();
            if (keyword.kind == TokenKind::End)
            {
                throw_unclosed_parenthesis(atom.location, m_trail);
            }
            if (keyword.kind != TokenKind::Word)
            {
                throw_unexpected_token(list == "conditions" ? "a condition keyword" : "an effect keyword", describe(keyword), keyword.location, m_trail);
            }
            if (std::find(keywords.begin(), keywords.end(), keyword.text) == keywords.end())
            {
                throw_unknown_keyword(keyword.text, keyword.location, m_trail);
            }
            auto [symbol, location] = read_symbol(atom);
            if (symbol.empty() && location == atom.location)
            {
                location = keyword.location;
            }
            atoms.push_back({ std::move(keyword.text), std::move(symbol), keyword.location, location });
        }
        return atoms;
    }

    Trail m_trail;
    Lexer m_lexer;
    ConstructorReader m_constructors;
};
}

ast::Sketch read_sketch(std::string_view text, const KeywordTable& table) { return SketchReader(text, table).read(); }

}
