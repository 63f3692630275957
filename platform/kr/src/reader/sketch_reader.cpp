/*
 * Reads a sketch text by recursive descent over one token stream. Opening a form gives back its
 * "(" token, which is later passed to the call that consumes the matching ")". The expression of a
 * feature is handed to the constructor reader, which draws from the same lexer, so reads have to
 * happen in text order. The trail they share names the feature or rule being read.
 */
#include "reader/sketch_reader.hpp"

#include "reader/errors.hpp"
#include "reader/forms.hpp"
#include "reader/lexer.hpp"
#include "reader/reader.hpp"

#include <string>

namespace talvo::kr::reader
{

namespace
{
class SketchReader
{
public:
    SketchReader(std::string_view text, const KeywordTable& table) : m_lexer(text, m_trail), m_constructors(table, m_lexer, m_trail) {}

    ast::Sketch read()
    {
        const Token open = open_form("sketch", "a sketch");
        ast::Sketch sketch;
        const Token features = open_form("features", "the features of a sketch");
        // `closes` consumes the ")" once it finds it, so the loop ends with the next form's "(" up
        // next; an empty list runs the body zero times.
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
    Token open_form(std::string_view keyword, std::string_view expected) { return reader::open_form(m_lexer, m_trail, keyword, expected); }
    bool closes(const Token& open) { return reader::closes(m_lexer, m_trail, open); }
    void close(const Token& open) { reader::close(m_lexer, m_trail, open); }

    std::string read_symbol_form(std::string_view expected)
    {
        // Consumes the whole form with its ")"; `(:symbol)` gives an empty string.
        return read_optional_name(m_lexer, m_trail, open_form("symbol", expected)).text;
    }

    ast::SketchFeature read_feature()
    {
        SourceLocation keyword_location;
        const Token open = open_keyword(m_lexer, m_trail, "a feature", keyword_location);
        Category kind = Category::Boolean;
        if (open.text == "numerical")
        {
            kind = Category::Numerical;
        }
        else if (open.text != "boolean")
        {
            // The token's text lacks the colon, so it is put back for the message.
            throw_unknown_keyword(":" + open.text, keyword_location, m_trail);
        }
        std::string symbol = read_symbol_form("the symbol of a feature");
        // Set up once the symbol is known, so errors in the expression are reported inside this
        // feature.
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
        // Conditions come before effects; the order is fixed by the grammar.
        rule.conditions = read_atoms(m_lexer, m_trail, "conditions", condition_words());
        rule.effects = read_atoms(m_lexer, m_trail, "effects", effect_words());
        close(expression);
        close(open);
        return rule;
    }

    // Comes before the lexer and the constructor reader because members are initialized in
    // declaration order and both are built from it.
    Trail m_trail;
    Lexer m_lexer;
    ConstructorReader m_constructors;
};
}

ast::Sketch read_sketch(std::string_view text, const KeywordTable& table) { return SketchReader(text, table).read(); }

}
