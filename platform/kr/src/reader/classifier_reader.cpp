/*
 * Turns a classifier's text into an interned record in two stages: `ClassifierReader` parses the
 * whole text into a `ClassifierText`, then `intern_classifier` builds records from it, innermost
 * first. The lexer, the constructor reader and the methods here share one trail, so an error can
 * name the feature or clause it lies in. Features come before clauses in the text, and the symbols
 * collected from the former resolve the literals of the latter to positions. Interning starts only
 * once the text is read to its end and a dry run has resolved the names in the feature
 * expressions.
 */
#include "reader/classifier_reader.hpp"

#include "kr/dl/uns/kinds.hpp"
#include "reader/family_keywords.hpp"
#include "reader/forms.hpp"
#include "reader/interner.hpp"
#include "reader/reader.hpp"

#include <fmt/format.h>

#include <cstddef>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace talvo::kr::uns::dl
{

namespace
{
namespace rd = kr::reader;
using rd::SourceLocation;
using rd::Token;
using rd::TokenKind;

// The expression is still an unresolved tree, its predicate and object names plain text until the
// interner looks them up. The location is that of the feature's "(" and is kept for the notes of
// errors found while interning.
struct FeatureText
{
    std::string symbol;
    SourceLocation location;
    rd::ast::Constructor expression;
};

// A position rather than a name, so that interning can index its vector of features directly:
// "(not b)", with b declared second, becomes { 1, false }.
struct LiteralText
{
    std::size_t feature;  ///< its position among the declared features
    bool polarity;
};

/// What a classifier text says, names resolved to declared features.
struct ClassifierText
{
    std::string symbol;
    std::vector<FeatureText> features;
    std::vector<std::vector<LiteralText>> clauses;
};

// Recursive descent, one method per form of the grammar. An instance serves one text: `read` uses
// up the lexer and fills `m_features`.
class ClassifierReader
{
public:
    explicit ClassifierReader(std::string_view text) :
        m_table(kr::dl::make_keyword_table<UnsFamilyTag>()),
        m_lexer(text, m_trail),
        m_constructors(m_table, m_lexer, m_trail)
    {
    }

    ClassifierText read()
    {
        const Token open = open_form("classifier", "a classifier");
        ClassifierText classifier;
        classifier.symbol = read_symbol();
        const Token features = open_form("features", "the features of a classifier");
        // `closes` consumes the ")" when it returns true, so no `close(features)` follows the
        // loop; the clause and literal lists work the same way.
        while (!closes(features))
        {
            // The size before the push is the position that the new feature will have, 0 for the
            // first.
            classifier.features.push_back(read_feature(classifier.features.size()));
        }
        const Token expression = open_form("expression", "the expression of a classifier");
        const Token disjunction = open_word("or", "a disjunction");
        while (!closes(disjunction))
        {
            classifier.clauses.push_back(read_clause(classifier.clauses.size() + 1));
        }
        // The loop took the ")" of the disjunction, so two are left, closed from the inside out.
        close(expression);
        close(open);
        rd::read_end(m_lexer, m_trail);
        return classifier;
    }

private:
    /// "(" and the keyword ":<keyword>" of a form that `expected` names.
    Token open_form(std::string_view keyword, std::string_view expected)
    {
        Token open = rd::read_open(m_lexer, m_trail, expected);
        const Token head = m_lexer.next();
        if (head.kind == TokenKind::End)
        {
            // Text that stops right after "(" is reported at that "(", not at its end.
            rd::throw_unclosed_parenthesis(open.location, m_trail);
        }
        // A keyword token's text carries no colon; the colon is added for the message only.
        if (head.kind != TokenKind::Keyword || head.text != keyword)
        {
            rd::throw_unexpected_token(fmt::format("':{}'", keyword), rd::describe(head), head.location, m_trail);
        }
        return open;
    }

    /// "(" and the bare word `word`.
    Token open_word(std::string_view word, std::string_view expected)
    {
        Token open = rd::read_open(m_lexer, m_trail, expected);
        expect_word(open, word);
        return open;
    }

    // Kept apart from `open_word` for callers that already hold the "(": a clause enters its trail
    // note in between, and a literal has peeked at it.
    void expect_word(const Token& open, std::string_view word)
    {
        const Token head = m_lexer.next();
        if (head.kind == TokenKind::End)
        {
            rd::throw_unclosed_parenthesis(open.location, m_trail);
        }
        if (head.kind != TokenKind::Word || head.text != word)
        {
            rd::throw_unexpected_token(fmt::format("'{}'", word), rd::describe(head), head.location, m_trail);
        }
    }

    bool closes(const Token& open) { return rd::closes(m_lexer, m_trail, open); }
    void close(const Token& open) { rd::close(m_lexer, m_trail, open); }

    /// "(:symbol" NAME? ")": the name, or "" when there is none.
    std::string read_symbol()
    {
        const Token open = open_form("symbol", "a symbol");
        if (closes(open))
        {
            // The empty symbol counts as a symbol like others: one feature may have it, a second
            // one is refused as a duplicate.
            return {};
        }
        Token name = m_lexer.next();
        if (!rd::is_name(name))
        {
            rd::throw_unexpected_token("a symbol", rd::describe(name), name.location, m_trail);
        }
        // Names in literals skip this check, since they must equal a symbol that has passed it.
        rd::check_name(name, m_trail);
        close(open);
        return std::move(name.text);
    }

    FeatureText read_feature(std::size_t position)
    {
        const Token open = open_form("boolean", "a feature");
        std::string symbol = read_symbol();
        // Entered only now because the note shows the symbol; an error inside the symbol form
        // itself therefore has no feature note.
        const rd::TrailGuard guard(m_trail, "feature", symbol, open.location);
        // For features a, b, a the third `emplace` finds a already at position 0 and changes
        // nothing, so the duplicate is refused before its expression is read.
        if (!m_features.emplace(symbol, position).second)
        {
            rd::throw_ambiguous_declaration("feature", symbol, open.location, m_trail);
        }
        const Token expression = open_form("expression", "the expression of a feature");
        // Taken before the read moves the lexer on, so that a category error points at the start
        // of the expression.
        const SourceLocation location = m_lexer.peek().location;
        rd::ast::Constructor constructor = m_constructors.read();
        // The constructor reader returns constructors of other categories too, so the category is
        // checked here.
        if (constructor.category != rd::Category::Boolean)
        {
            rd::throw_wrong_category(":boolean", rd::describe(rd::Category::Boolean), rd::describe(constructor.category), location, m_trail);
        }
        close(expression);
        close(open);
        // Moving the symbol out while the guard still lives is fine: the trail and `m_features`
        // hold copies of their own.
        return { std::move(symbol), open.location, std::move(constructor) };
    }

    std::vector<LiteralText> read_clause(std::size_t number)
    {
        const Token open = rd::read_open(m_lexer, m_trail, "a clause");
        // Entered before "and" is expected, so that a wrong word there is already reported as part
        // of this clause.
        const rd::TrailGuard guard(m_trail, "clause", std::to_string(number), open.location);
        expect_word(open, "and");
        std::vector<LiteralText> literals;
        // "(and)" gives a clause without literals; repeated literals are kept, in text order.
        while (!closes(open))
        {
            literals.push_back(read_literal());
        }
        return literals;
    }

    LiteralText read_literal()
    {
        // One token of lookahead decides: without a "(" the literal is a bare feature name and
        // positive.
        if (m_lexer.peek().kind != TokenKind::LeftParenthesis)
        {
            return { read_feature_name(), true };
        }
        const Token open = m_lexer.next();
        expect_word(open, "not");
        const std::size_t feature = read_feature_name();
        close(open);
        return { feature, false };
    }

    /// The declared feature a literal names.
    std::size_t read_feature_name()
    {
        const Token name = m_lexer.next();
        if (!rd::is_name(name))
        {
            rd::throw_unexpected_token("a feature symbol", rd::describe(name), name.location, m_trail);
        }
        const auto found = m_features.find(name.text);
        if (found == m_features.end())
        {
            rd::throw_undefined_declaration("feature", name.text, name.location, m_trail);
        }
        return found->second;
    }

    // Members are constructed in this order, and it matters: the lexer takes the trail, and the
    // constructor reader takes the table, the lexer and the trail.
    rd::KeywordTable m_table;
    rd::Trail m_trail;
    rd::Lexer m_lexer;
    rd::ConstructorReader m_constructors;
    /// The features declared so far, by symbol.
    std::map<std::string, std::size_t, std::less<>> m_features;
};

/// Interns the expressions of the features, each under its feature's note;
/// in a dry run only resolves their names.
std::vector<zub::Index<kr::dl::Constructor<UnsFamilyTag, kr::dl::BooleanTag>>> intern_expressions(kr::dl::ConstructorInterner<UnsFamilyTag>& interner,
                                                                                                    const ClassifierText& classifier)
{
    // Entry i belongs to feature i; the caller pairs the two lists by position.
    std::vector<zub::Index<kr::dl::Constructor<UnsFamilyTag, kr::dl::BooleanTag>>> expressions;
    for (const auto& feature : classifier.features)
    {
        // The parser's guards are gone by now, so the note is entered again, on the interner's own
        // trail.
        const rd::TrailGuard guard(interner.get_trail(), "feature", feature.symbol, feature.location);
        expressions.push_back(interner.intern_category<kr::dl::BooleanTag>(feature.expression));
    }
    return expressions;
}
}

ClassifierView intern_classifier(std::string_view description, const qel::formalism::Repository& domain_layer, Repository& repository)
{
    kr::dl::ConstructorInterner<UnsFamilyTag> interner(*repository.get_dl_repository(), domain_layer);
    const ClassifierText classifier = ClassifierReader(description).read();
    // Runs the same walk as the real pass and drops its result. Without it, an unknown predicate
    // in the third feature would surface after the first two expressions were interned.
    interner.dry_run(std::function<void()>([&] { intern_expressions(interner, classifier); }));

    // Every name is resolved: nothing below fails.
    const auto expressions = intern_expressions(interner, classifier);
    std::vector<zub::Index<BooleanFeature>> features;
    features.reserve(expressions.size());
    for (std::size_t i = 0; i < expressions.size(); ++i)
    {
        // Each feature takes two records: the concrete one with symbol and expression, and a
        // `BooleanFeature` whose variant is the concrete one's index. Literals and the classifier
        // refer to the latter.
        zub::Data<ConcreteBooleanFeature> concrete;
        concrete.feature = expressions[i];
        concrete.symbol = classifier.features[i].symbol;
        zub::Data<BooleanFeature> feature;
        feature.variant = repository.get_or_create(concrete).first;
        features.push_back(repository.get_or_create(feature).first);
    }
    std::vector<zub::Index<ClassifierClause>> clauses;
    clauses.reserve(classifier.clauses.size());
    for (const auto& clause_text : classifier.clauses)
    {
        std::vector<zub::Index<ClassifierLiteral>> literals;
        literals.reserve(clause_text.size());
        for (const auto& literal_text : clause_text)
        {
            zub::Data<ClassifierLiteral> literal;
            // Maps a position in the text to an interned index: { 1, false } takes `features[1]`.
            literal.feature = features[literal_text.feature];
            literal.polarity = literal_text.polarity;
            literals.push_back(repository.get_or_create(literal).first);
        }
        zub::Data<ClassifierClause> clause;
        clause.literals = zub::Vector<zub::Index<ClassifierLiteral>>(literals.begin(), literals.end());
        clauses.push_back(repository.get_or_create(clause).first);
    }
    // Comes last because a record holds the indices of its parts, which must exist first.
    zub::Data<Classifier> record;
    record.symbol = classifier.symbol;
    record.features = zub::Vector<zub::Index<BooleanFeature>>(features.begin(), features.end());
    record.clauses = zub::Vector<zub::Index<ClassifierClause>>(clauses.begin(), clauses.end());
    return ClassifierView(repository, repository.get_or_create(record).first);
}

}
