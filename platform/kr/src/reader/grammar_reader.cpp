/*
 * Reads a grammar text by recursive descent into a list of rules, each with its alternatives. The
 * grammar reader handles the parentheses, rule names and "or" itself and hands constructors to
 * `m_constructors`, which reads on from the same lexer. Both therefore depend on each leaving the
 * lexer just behind what it consumed. The trail, shared too, carries the rule being read into
 * error messages.
 */
#include "reader/grammar_reader.hpp"

#include "reader/errors.hpp"
#include "reader/forms.hpp"
#include "reader/lexer.hpp"
#include "reader/reader.hpp"

#include <set>
#include <memory>
#include <string>
#include <utility>

namespace talvo::kr::reader
{

namespace
{
class GrammarReader
{
public:
    GrammarReader(std::string_view text, const KeywordTable& table) :
        m_lexer(text, m_trail),
        m_constructors(table, m_lexer, m_trail, ChildNames::NonTerminals)
    {
    }

    ast::Grammar read()
    {
        const Token open = read_open(m_lexer, m_trail, "a grammar");
        ast::Grammar grammar;
        std::set<std::string, std::less<>> defined;
        while (!closes(open))
        {
            ast::Rule rule = read_rule();
            // The name is copied into the set because the rule itself is moved into the grammar
            // below.
            if (!defined.insert(rule.non_terminal).second)
            {
                // The guard inside `read_rule` ended with that call, so the rule is entered again
                // for the error to name it.
                const TrailGuard guard(m_trail, "rule", rule.non_terminal, rule.location);
                throw_duplicate_rule(rule.non_terminal, rule.location, m_trail);
            }
            grammar.rules.push_back(std::move(rule));
        }
        read_end(m_lexer, m_trail);
        return grammar;
    }

private:
    bool closes(const Token& open) { return reader::closes(m_lexer, m_trail, open); }

    ast::Rule read_rule()
    {
        const Token open = read_open(m_lexer, m_trail, "a rule");
        Token name = m_lexer.next();
        if (name.kind == TokenKind::End)
        {
            throw_unclosed_parenthesis(open.location, m_trail);
        }
        if (name.kind != TokenKind::Word || !m_constructors.names_non_terminal(name.text))
        {
            throw_unexpected_token("a non-terminal name", describe(name), name.location, m_trail);
        }
        check_name(name, m_trail);
        const TrailGuard guard(m_trail, "rule", name.text, open.location);
        ast::Rule rule { std::move(name.text), open.location, {} };

        const Token alternatives = read_open(m_lexer, m_trail, "the alternatives of a rule");
        // "()" is a rule without alternatives. Once one has been read, each "or" must be followed
        // by another: in "(a or)" the ")" reaches `read_alternative`, which throws.
        if (!closes(alternatives))
        {
            while (true)
            {
                rule.alternatives.push_back(read_alternative(alternatives));
                if (closes(alternatives))
                {
                    break;
                }
                const Token separator = m_lexer.next();
                if (separator.kind != TokenKind::Word || separator.text != alternative_separator)
                {
                    throw_unexpected_token("'or' or ')'", describe(separator), separator.location, m_trail);
                }
            }
        }
        close(m_lexer, m_trail, open);
        return rule;
    }

    /// A non-terminal name, a constructor body that ends at "or" or ")", or
    /// a constructor in parentheses.
    ast::Argument read_alternative(const Token& alternatives)
    {
        const Token& next = m_lexer.peek();
        // Taken before the token is consumed, so a constructor in parentheses is located at its
        // "(" and a bare one at its keyword.
        const SourceLocation location = next.location;
        if (next.kind == TokenKind::LeftParenthesis)
        {
            return constructor_argument(location, m_constructors.read());
        }
        Token word = m_lexer.next();
        if (word.kind == TokenKind::End)
        {
            throw_unclosed_parenthesis(alternatives.location, m_trail);
        }
        // Also catches a ")" or a second "or" where an alternative is due.
        if (word.kind != TokenKind::Word || word.text == alternative_separator)
        {
            throw_unexpected_token("an alternative", describe(word), location, m_trail);
        }
        if (m_constructors.names_non_terminal(word.text))
        {
            check_name(word, m_trail);
            ast::Argument non_terminal { ast::Argument::Kind::NonTerminal, location, nullptr, std::move(word.text) };
            return non_terminal;
        }
        // The keyword had to be consumed to tell a body from a non-terminal, so it is passed
        // along. A body has no "(" of its own; the one around the alternatives is given in its
        // place.
        return constructor_argument(location, m_constructors.read_body(std::move(word), location, alternatives.location, alternative_separator));
    }

    static ast::Argument constructor_argument(SourceLocation location, ast::Constructor constructor)
    {
        return { ast::Argument::Kind::Constructor, location, std::make_unique<ast::Constructor>(std::move(constructor)) };
    }

    // Members are initialised in this order, whatever the constructor's list says: the lexer is
    // given the trail, and the constructor reader is given both, so neither may move above what it
    // uses.
    Trail m_trail;
    Lexer m_lexer;
    ConstructorReader m_constructors;
};
}

ast::Grammar read_grammar(std::string_view text, const KeywordTable& table) { return GrammarReader(text, table).read(); }

}
