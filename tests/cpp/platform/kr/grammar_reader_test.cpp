// The kr stand-in's grammar parser where Python cannot look: names that PDDL
// cannot write, and what a failed parse leaves in the repository.

#include "error_text.hpp"
#include "formalism_symbols.hpp"
#include "kr/dl/grammar/text_form.hpp"
#include "kr/semantic_error.hpp"
#include "qel/formalism/repository.hpp"
#include "reader/grammar_interner.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <tuple>

namespace grammar_reader_test
{
namespace
{
using namespace talvo::kr;
using namespace talvo::kr::dl;
using B = BaseFamilyTag;
using Repository = grammar::BasicConstructorRepository<B>;

struct GrammarReader : testing::Test
{
    std::shared_ptr<qel::formalism::Repository> domain = std::make_shared<qel::formalism::Repository>(1);
    std::shared_ptr<Repository> repository;

    GrammarReader()
    {
        // The fixture's names are ones that need quoting, apart from p, whose arity of 0 is what
        // one of the failing texts relies on.
        add_predicate<qel::formalism::FluentTag>(*domain, "odd \"name\"\\\n\t\x01 \xC3\xA9 \xFF", 1);
        add_predicate<qel::formalism::StaticTag>(*domain, "p", 0);
        add_object(*domain, "a b");
        add_object(*domain, "");
        repository = std::make_shared<Repository>(domain, 0);
    }

    // Interns the text, prints the grammar and interns the print, which must give the same grammar
    // again. Returns the print so that callers can also check its exact layout.
    std::string round_trip(const std::string& text)
    {
        const auto grammar = grammar::intern_grammar(text, *domain, *repository);
        const auto printed = fmt::format("{}", grammar);
        EXPECT_EQ(grammar::intern_grammar(printed, *domain, *repository), grammar) << printed;
        return printed;
    }

    /// The number of records of every table.
    std::uint64_t records() const
    {
        std::uint64_t count = 0;
        zub::for_each_type(Repository::Tables {}, [&]<typename T>() { count += repository->get_table<T>().size(); });
        return count;
    }
};
}

TEST_F(GrammarReader, PrintedNamesReadBack)
{
    EXPECT_EQ(round_trip(R"(((A (c_atomic_state "odd \"name\"\\\n\t\x01 \u00e9 \xff" or c_one_of "a b" "" or c_nominal "\x61 b"))))"),
              "(\n    (A (c_atomic_state \"odd \\\"name\\\"\\\\\\n\\t\\x01 \xC3\xA9 \\xff\" or c_one_of \"a b\" \"\" or c_nominal \"a b\"))\n)\n");
}

TEST_F(GrammarReader, AFailedParseInternsNothing)
{
    // Leaves some records behind, so the failing texts run against a repository already in use. It
    // holds (c_top) but not (c_not (c_top)).
    std::ignore = grammar::intern_grammar("((A (c_top)))", *domain, *repository);
    const auto before = records();
    // Each text opens with a valid rule whose (c_not (c_top)) would be a new record, and breaks
    // later: an unknown predicate, the arity-0 predicate p used for a concept, an unknown object,
    // an undefined nonterminal. Interning rule by rule would therefore raise the count.
    const char* failing[] = {
        "((A (c_not (c_top) or c_bot)) (B (c_atomic_state \"nosuch\")))",
        "((A (c_not (c_top))) (B (b_atomic_state \"p\" true)) (C (c_and A (c_atomic_state \"p\"))))",
        "((A (c_not (c_top))) (A2 (c_one_of \"a b\" \"c\")))",
        "((A (c_not (c_top))) (N (n_count X)))",
    };
    for (const auto* text : failing)
    {
        EXPECT_THROW(std::ignore = grammar::intern_grammar(text, *domain, *repository), SemanticError) << text;
        EXPECT_EQ(records(), before) << text;
    }
    auto elsewhere = std::make_shared<qel::formalism::Repository>(2);
    // The text is valid and the repositories do not match, so the error is std::invalid_argument
    // and not a SemanticError.
    EXPECT_EQ(message_of<std::invalid_argument>([&] { std::ignore = grammar::intern_grammar("((A (c_top)))", *elsewhere, *repository); }),
              "The constructor repository was made for another PlanningDomain object than the domain given: make both from one PlanningDomain.");
}
}
