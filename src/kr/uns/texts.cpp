// The texts and complexities of the Uns boolean features and of
// classifiers, clauses and literals, compiled once.
#include "kr/name_text.hpp"
#include "kr/ps/feature_engine.hpp"
#include "kr/ps/text_form.hpp"
#include "kr/uns/classify.hpp"

#include <sstream>

namespace talvo::kr::ps
{

// These instantiations emit the feature templates for the Uns repository in this unit. They stand
// in `kr::ps` because an explicit instantiation with an unqualified name must appear in the
// namespace of its template.
template void print_feature(std::ostream&, const uns::Repository&, uns::ConcreteFeatureIndex);
template std::uint64_t feature_complexity(const uns::Repository&, uns::ConcreteFeatureIndex);
template std::string feature_text(const uns::Repository&, uns::ConcreteFeatureIndex);

}

namespace talvo::kr::uns
{

namespace
{
/// The symbol of the feature a literal names.
std::string_view symbol_of(const Repository& repository, const zub::Data<ClassifierLiteral>& literal)
{
    // The literal's feature is a variant, so the index is first taken out of whichever alternative
    // is set, then resolved to the concrete feature whose record carries the symbol. The returned
    // `string_view` owns no text and must not outlive that record.
    const auto feature = literal.feature.apply([](auto index) { return index; });
    return repository[ps::concrete_feature_of(repository, feature)].symbol.view();
}
}

// Builds the multi-line form: the symbol line, the features one per line, then the clauses as a
// disjunction. Every nested block opens an `IndentScope` in its own braces, so the scope ends
// before the closing parenthesis is written and that parenthesis lines up with its opening line.
std::string classifier_text(const Repository& repository, zub::Index<Classifier> classifier)
{
    const auto& record = repository[classifier];
    std::ostringstream out;
    out << "(:classifier\n";
    {
        const ps::IndentScope classifier_scope(out);
        ps::write_name_line(out, "symbol", record.symbol.view());
        ps::write_indentation(out);
        out << "(:features\n";
        {
            const ps::IndentScope features_scope(out);
            for (const auto feature : record.features)
            {
                ps::write_indentation(out);
                ps::print_feature(out, repository, ps::concrete_feature_of(repository, feature));
                out << '\n';
            }
        }
        ps::write_indentation(out);
        out << ")\n";
        ps::write_indentation(out);
        // A classifier without clauses gets the one-line `(or)`, the empty disjunction, which is
        // false in logic; the expression section is therefore present in both cases.
        if (record.clauses.empty())
        {
            out << "(:expression (or))\n";
        }
        else
        {
            out << "(:expression\n";
            {
                const ps::IndentScope expression_scope(out);
                ps::write_indentation(out);
                out << "(or\n";
                {
                    const ps::IndentScope disjunction_scope(out);
                    for (const auto clause : record.clauses)
                    {
                        ps::write_indentation(out);
                        out << clause_text(repository, clause) << '\n';
                    }
                }
                ps::write_indentation(out);
                out << ")\n";
            }
            ps::write_indentation(out);
            out << ")\n";
        }
    }
    // The outermost parenthesis needs no indentation, and no newline follows it, so the caller
    // decides what comes after the text.
    out << ')';
    return std::move(out).str();
}

// Stays on one line, since `classifier_text` indents only its start. Each literal brings its own
// leading space: literals a and not b give `(and a (not b))`, and a clause without literals gives
// `(and)`.
std::string clause_text(const Repository& repository, zub::Index<ClassifierClause> clause)
{
    std::string text = "(and";
    for (const auto literal : repository[clause].literals)
    {
        text += ' ';
        text += literal_text(repository, literal);
    }
    text += ')';
    return text;
}

// A true polarity gives the bare feature symbol, a false one wraps it in `(not ...)`. Only the
// symbol is written, never the feature's definition, which `classifier_text` lists under
// `:features`.
std::string literal_text(const Repository& repository, zub::Index<ClassifierLiteral> literal)
{
    const auto& record = repository[literal];
    const NameToken symbol { symbol_of(repository, record) };
    return record.polarity ? fmt::format("{}", symbol) : fmt::format("(not {})", symbol);
}

// Counts each entry of the feature list once, however many literals test it. Features of
// complexity 3 and 5 give 8 with one clause or with ten; an empty list gives 0.
std::uint64_t classifier_complexity(const Repository& repository, zub::Index<Classifier> classifier)
{
    std::uint64_t sum = 0;
    for (const auto feature : repository[classifier].features)
    {
        sum += ps::feature_complexity(repository, ps::concrete_feature_of(repository, feature));
    }
    return sum;
}

}
