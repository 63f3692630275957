// The kr stand-in's classifier reader on texts that Python tests would take
// long to make: mutated texts fail whole or intern whole, and read back as
// they print; deep texts stop at the depth cap.

#include "formalism_symbols.hpp"
#include "kr/semantic_error.hpp"
#include "kr/uns/classify.hpp"
#include "qel/formalism/repository.hpp"
#include "reader/classifier_reader.hpp"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <memory>
#include <random>
#include <string>
#include <string_view>

namespace classifier_reader_test
{
namespace
{
using namespace talvo::kr;
using Constructors = dl::BasicConstructorRepository<UnsFamilyTag>;

// The valid text that all mutations start from. It mixes a comment, quoted and bare names, nested
// features and an empty (and), so that edits can hit each of these.
constexpr std::string_view classifier = R"((:classifier
    (:symbol cls) ; a comment
    (:features
        (:boolean (:symbol p) (:expression (b_nonempty (r_atomic_state "carry"))))
        (:boolean (:symbol q) (:expression (b_and (b_nonempty (c_atomic_state "free")) (n_lt (n_count (c_atomic_state "free")) (n_const 3)))))
        (:boolean (:symbol r) (:expression (b_not (b_const false))))
    )
    (:expression (or (and p (not q)) (and) (and r q (not r))))
))";

/// Pieces that mutations insert: tokens and forms of the language.
constexpr std::array<std::string_view, 14> pieces = { "(", ")", "\"", ";", ":", "(not ", "(and ", "p", "q ", "(b_const true)", "(n_const 7)", "(:boolean", "\\", "\xC3" };

struct ClassifierReader : testing::Test
{
    std::shared_ptr<qel::formalism::Repository> domain = std::make_shared<qel::formalism::Repository>(1);
    std::shared_ptr<uns::Repository> repository;

    ClassifierReader()
    {
        // The text names these two predicates, carry with arity 2 for a role and free with arity 1
        // for a concept; without them even the unmutated text would fail to resolve.
        add_predicate<qel::formalism::FluentTag>(*domain, "carry", 2);
        add_predicate<qel::formalism::FluentTag>(*domain, "free", 1);
        repository = std::make_shared<uns::Repository>(std::make_shared<Constructors>(domain, 0), 0);
    }

    /// The number of records of every table of both repositories.
    std::uint64_t records() const
    {
        // Both repositories count, because a feature's expression is stored in the constructor
        // repository and the rest in the other. A failed read must leave neither with leftovers.
        std::uint64_t count = 0;
        const auto& constructors = *repository->get_dl_repository();
        zub::for_each_type(Constructors::Tables {}, [&]<typename T>() { count += constructors.get_table<T>().size(); });
        zub::for_each_type(uns::Repository::TableTypes {}, [&]<typename T>() { count += repository->get_table<T>().size(); });
        return count;
    }
};

/// `text` after one to three edits: a byte deleted, a piece inserted, a span
/// repeated or two bytes swapped.
std::string mutate(std::string text, std::mt19937& random)
{
    // Both ends of the range are included, so a byte index needs size() - 1 as its argument. The
    // loop stops on empty text, where that subtraction would wrap around.
    const auto position = [&](std::size_t size) { return std::uniform_int_distribution<std::size_t>(0, size)(random); };
    for (int edits = std::uniform_int_distribution<int>(1, 3)(random); edits > 0 && !text.empty(); --edits)
    {
        const std::size_t at = position(text.size() - 1);
        switch (std::uniform_int_distribution<int>(0, 3)(random))
        {
            case 0:
                text.erase(at, 1);
                break;
            case 1:
                text.insert(at, pieces[position(pieces.size() - 1)]);
                break;
            case 2:
                // substr returns a copy of 0 to 40 bytes, cut short at the end of the text, so
                // inserting into the same string does not disturb the source.
                text.insert(at, text.substr(at, position(40)));
                break;
            default:
                std::swap(text[at], text[position(text.size() - 1)]);
        }
    }
    return text;
}
}

TEST_F(ClassifierReader, MutatedTextsFailWholeOrInternWholeAndReadBack)
{
    const auto parsed = uns::dl::intern_classifier(classifier, *domain, *repository);
    ASSERT_EQ(uns::dl::intern_classifier(uns::classifier_text(*repository, parsed.get_index()), *domain, *repository), parsed);
    // The seed makes runs repeatable, but standard libraries may map the engine's numbers to
    // ranges differently. The failure count is therefore bounded below, not fixed.
    std::mt19937 random(20261217);
    int failures = 0;
    for (int i = 0; i < 4000; ++i)
    {
        const std::string text = mutate(std::string(classifier), random);
        // Taken anew in each round, because a mutation that stays valid may add records.
        const auto before = records();
        try
        {
            const auto result = uns::dl::intern_classifier(text, *domain, *repository);
            const std::string printed = uns::classifier_text(*repository, result.get_index());
            EXPECT_EQ(uns::dl::intern_classifier(printed, *domain, *repository), result) << text;
        }
        catch (const SemanticError&)
        {
            // Only SemanticError counts as a proper rejection; any other exception escapes and
            // fails the test.
            ++failures;
            EXPECT_EQ(records(), before) << text;
        }
    }
    // Most mutations break the text; some keep it valid.
    EXPECT_GT(failures, 2000);
    // At least one mutated text must be accepted, or the check that printed text reads back would
    // never have run.
    EXPECT_LT(failures, 4000);
}

TEST_F(ClassifierReader, DeepExpressionsStopAtTheDepthCap)
{
    std::string expression;
    for (int i = 0; i < 100000; ++i)
        expression += "(b_not ";
    // The parentheses balance and the innermost form is valid, so depth is the one thing wrong
    // with this text.
    expression += "(b_const true)" + std::string(100000, ')');
    const std::string text = "(:classifier (:symbol c) (:features (:boolean (:symbol p) (:expression " + expression + "))) (:expression (or)))";
    EXPECT_THROW(std::ignore = uns::dl::intern_classifier(text, *domain, *repository), ParseError);
    EXPECT_EQ(records(), 0u);
}
}
