// The text form of the Base constructors where Python cannot build the case:
// names that need escapes, format specifications, children without records
// and arguments that hold nothing.

#include "constructor_records.hpp"
#include "error_text.hpp"
#include "formalism_symbols.hpp"
#include "kr/dl/complexity.hpp"
#include "kr/dl/text_form.hpp"
#include "qel/formalism/repository.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace text_form_test
{
namespace
{
using namespace talvo::kr;
using namespace talvo::kr::dl;
using B = BaseFamilyTag;
using qel::formalism::FluentTag;
using qel::formalism::Predicate;
using qel::formalism::StaticTag;
using Repository = BasicConstructorRepository<B>;

// gtest builds a new fixture for each test, so interned records don't carry over from one test to
// the next. `layer` must stay declared before `repository`, because members are initialized in
// declaration order and `repository` takes the pointer.
struct TextForm : testing::Test
{
    std::shared_ptr<qel::formalism::Repository> layer = std::make_shared<qel::formalism::Repository>(1);
    Repository repository { layer, 0 };

    // Interns the record and formats the view of the handle that `intern` returns, so a test
    // compares the text of a stored constructor, not of a loose record.
    template<typename K>
    std::string text(zub::Data<K> record)
    {
        return fmt::format("{}", view_of(repository, intern(repository, std::move(record))));
    }
};
}

TEST_F(TextForm, NamesPrintInTheDebugPresentation)
{
    zub::Data<Concept<B, AtomicStateTag<FluentTag>>> quote;
    quote.predicate = add_predicate<FluentTag>(*layer, "say \"hi\"\\now", 1);
    EXPECT_EQ(text(quote), R"((c_atomic_state "say \"hi\"\\now"))");

    // The newline and the tab get their short escapes and the byte 0x01 a hexadecimal one, while
    // the single quotes stay as they are. The trailing `false` is the polarity the record has by
    // default.
    zub::Data<Concept<B, AtomicGoalTag<StaticTag>>> lines;
    lines.predicate = add_predicate<StaticTag>(*layer, "two\nlines\t'x'\x01", 1);
    EXPECT_EQ(text(lines), "(c_atomic_goal \"two\\nlines\\t'x'\\x01\" false)");

    zub::Data<Concept<B, OneOfTag>> objects;
    // Neither order nor duplicates are normalized: the two objects with empty names both print,
    // each as a pair of quotes, around "b".
    objects.objects = ObjectList { add_object(*layer, ""), add_object(*layer, "b"), add_object(*layer, "") };
    EXPECT_EQ(text(objects), R"((c_one_of "" "b" ""))");

    zub::Data<Concept<B, NominalTag>> unicode;
    // The two-byte sequences are valid UTF-8 and pass through unchanged. The byte 0xFF can't occur
    // in UTF-8 and is escaped.
    unicode.object = add_object(*layer, "gr\xC3\xBC\xC3\x9F \xFF");
    EXPECT_EQ(text(unicode), "(c_nominal \"gr\xC3\xBC\xC3\x9F \\xff\")");
}

TEST_F(TextForm, FormatSpecificationsApplyToTheWholeText)
{
    const auto top = intern(repository, zub::Data<Concept<B, TopTag>> {});
    zub::Data<Concept<B, NegationTag>> negation;
    negation.arg = top;
    const auto view = view_of(repository, intern(repository, negation));
    // The text has 15 characters, so width 20 puts five spaces before the outer parenthesis. The
    // padding goes to the whole expression and not to the nested `(c_top)`.
    EXPECT_EQ(fmt::format("{:>20}", view), "     (c_not (c_top))");
    EXPECT_EQ(fmt::format("{:*<16}|{}", view, view), "(c_not (c_top))*|(c_not (c_top))");
    EXPECT_EQ(fmt::format("{:>40}", view).size(), 40U);
    // `get_or_create` gives the index of the kind's own record, where `intern` gave the category
    // handle. Both views must print alike and accept the same specifications.
    const auto kind = view_of(repository, repository.get_or_create(negation).first);
    EXPECT_EQ(fmt::format("[{:^17}]", kind), "[ (c_not (c_top)) ]");
    EXPECT_EQ(format_sexpr("k"), "(k)");
    EXPECT_EQ(format_sexpr("k", std::string("a"), 4294967295U, view), "(k a 4294967295 (c_not (c_top)))");
}

TEST_F(TextForm, EmptyVariantsPrintInvalidAndMissingRecordsThrow)
{
    // This category record is stored and has a valid index, but its variant holds no kind.
    // Printing shows a placeholder for it, while the complexity below has to visit the variant and
    // throws.
    zub::Data<ConceptHandle<B>> empty_record;
    const auto empty = repository.get_or_create(empty_record).first;
    zub::Data<Concept<B, NegationTag>> over_empty;
    over_empty.arg = empty;
    EXPECT_EQ(text(over_empty), "(c_not <invalid>)");
    EXPECT_EQ(text(zub::Data<Boolean<B, NonemptyTag>> {}), "(b_nonempty <invalid>)");
    EXPECT_EQ(text(zub::Data<Numerical<B, CountTag>> {}), "(n_count <invalid>)");

    // Here the argument keeps its default index, for which the repository has no record. That is a
    // failed lookup, not an empty variant, so printing throws too.
    zub::Data<Concept<B, NegationTag>> over_max;
    const auto parent = view_of(repository, intern(repository, over_max));
    EXPECT_EQ(message_of([&] { return fmt::format("{}", parent); }), "Symbol index not found in local repository.");
    EXPECT_EQ(message_of([&] { return syntactic_complexity(parent); }), "Symbol index not found in local repository.");
    EXPECT_EQ(message_of([&] { return syntactic_complexity(view_of(repository, empty)); }), "variant::apply: no value");

    // Kinds without fields print and count without their record.
    const auto absent = view_of(repository, zub::Index<Concept<B, BotTag>>(99));
    EXPECT_EQ(fmt::format("{}", absent), "(c_bot)");
    EXPECT_EQ(syntactic_complexity(absent), 1U);
    // A nominal has a field, but its complexity is 1 whatever the object is, so the missing record
    // isn't noticed.
    EXPECT_EQ(syntactic_complexity(view_of(repository, zub::Index<Concept<B, NominalTag>>(99))), 1U);
    zub::Data<Concept<B, AtomicStateTag<StaticTag>>> unknown_predicate;
    // The message speaks of repository layers because the failing lookup is that of the predicate
    // in the formalism repository, not that of a constructor.
    unknown_predicate.predicate = zub::Index<Predicate<StaticTag>>(77);
    EXPECT_EQ(message_of([&] { text(unknown_predicate); }), "Symbol index not found in any repository layer.");
}
}
