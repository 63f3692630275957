// The Uns constructors where Python cannot build the case: kind numbers and
// table order, the order of category records and constants, records whose
// children hold nothing, and format specifications.

#include "constructor_records.hpp"
#include "error_text.hpp"
#include "kr/dl/complexity.hpp"
#include "kr/dl/constructor_repository.hpp"
#include "kr/dl/text_form.hpp"
#include "qel/formalism/repository.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>

namespace uns_constructors_test
{
namespace
{
using namespace talvo::kr;
using namespace talvo::kr::dl;
using U = UnsFamilyTag;
using qel::formalism::DerivedTag;
using qel::formalism::StaticTag;
using Repository = BasicConstructorRepository<U>;

// Makes an index from a bare number without interning anything, so tests can name records that
// don't exist or pick the numbers they compare.
template<typename T>
zub::Index<T> index(std::uint32_t value)
{
    return zub::Index<T>(value);
}

// Interns the constant and returns its category handle, the form that the `lhs` and `rhs` of
// numerical constructors take.
zub::Index<NumericalHandle<U>> constant(Repository& repository, std::uint32_t value)
{
    zub::Data<Numerical<U, NumericalConstantTag>> record;
    record.identifier = value;
    return intern(repository, record);
}

zub::Index<BooleanHandle<U>> truth(Repository& repository, bool value)
{
    zub::Data<Boolean<U, BooleanConstantTag>> record;
    record.identifier = value;
    return intern(repository, record);
}

// Each test starts with empty tables over its own formalism repository. The checks for index 0
// depend on that.
struct UnsConstructors : testing::Test
{
    Repository repository { std::make_shared<qel::formalism::Repository>(1), 0 };

    // Unlike a helper that interns, this one takes a handle as it is, so it can also print by a
    // hand-made index.
    template<typename C>
    std::string text(zub::Index<Constructor<U, C>> handle)
    {
        return fmt::format("{}", view_of(repository, handle));
    }
};
}

// The whole body consists of static assertions, so a changed kind order stops the build instead of
// failing at run time. The numbers matter because category records are ordered by them and tables
// are placed by them.
TEST(UnsKinds, KindNumbersAndTablesFollowTheKindOrder)
{
    // Kind numbers restart at 0 in each category. The last ones here, 23 and 15, mean 24 concept
    // kinds and 16 role kinds.
    static_assert(kind_number_v<Concept<U, BotTag>> == 0 && kind_number_v<Concept<U, NominalTag>> == 23);
    static_assert(kind_number_v<Role<U, UniversalTag>> == 0 && kind_number_v<Role<U, IdentityTag>> == 15);
    // The atomic state and goal kinds take 0 to 5, one for each pair of state or goal with a
    // predicate tag. `NonemptyTag` follows at 6, then six boolean comparisons at 7 to 12 and six
    // numerical ones at 13 to 18.
    static_assert(kind_number_v<Boolean<U, AtomicStateTag<StaticTag>>> == 0 && kind_number_v<Boolean<U, AtomicGoalTag<DerivedTag>>> == 5);
    static_assert(kind_number_v<Boolean<U, NonemptyTag>> == 6 && kind_number_v<Boolean<U, BooleanEqTag>> == 7);
    static_assert(kind_number_v<Boolean<U, BooleanGeTag>> == 12 && kind_number_v<Boolean<U, NumericalEqTag>> == 13);
    static_assert(kind_number_v<Boolean<U, NumericalGeTag>> == 18 && kind_number_v<Boolean<U, BooleanConstantTag>> == 19);
    static_assert(kind_number_v<Boolean<U, AndTag>> == 20 && kind_number_v<Boolean<U, OrTag>> == 21 && kind_number_v<Boolean<U, NotTag>> == 22);
    static_assert(kind_number_v<Numerical<U, CountTag>> == 0 && kind_number_v<Numerical<U, DistanceTag>> == 1);
    static_assert(kind_number_v<Numerical<U, NumericalConstantTag>> == 2 && kind_number_v<Numerical<U, AddTag>> == 3);
    static_assert(kind_number_v<Numerical<U, MinTag>> == 7 && kind_number_v<Numerical<U, MaxTag>> == 8);

    using Tables = ConstructorTables<U>;
    // The kinds come first, category by category: 24 concepts, 16 roles, 23 booleans and 9
    // numericals make 72. The four category tables follow at 72 to 75, which gives 76.
    static_assert(Tables::size == 76);
    // A table's position is its category's start plus its kind number. Roles start at 24, booleans
    // at 24 + 16 = 40, so `NotTag` with number 22 sits at 62 and the numericals start at 63.
    static_assert(zub::type_list_position_v<Role<U, UniversalTag>, Tables> == 24);
    static_assert(zub::type_list_position_v<Boolean<U, AtomicStateTag<StaticTag>>, Tables> == 40);
    static_assert(zub::type_list_position_v<Boolean<U, NotTag>, Tables> == 62);
    static_assert(zub::type_list_position_v<Numerical<U, CountTag>, Tables> == 63);
    static_assert(zub::type_list_position_v<ConceptHandle<U>, Tables> == 72);
    static_assert(zub::type_list_position_v<NumericalHandle<U>, Tables> == 75);

    // The constants are distinct kinds with their own records.
    static_assert(!std::is_same_v<zub::Data<Boolean<U, BooleanConstantTag>>, zub::Data<Numerical<U, NumericalConstantTag>>>);
    static_assert(std::is_same_v<decltype(zub::Data<Boolean<U, BooleanConstantTag>> {}.identifier), bool>);
    static_assert(std::is_same_v<decltype(zub::Data<Numerical<U, NumericalConstantTag>> {}.identifier), unsigned int>);
    // The two "less than" kinds differ in the handles they hold, so a boolean child can't be
    // stored in a numerical comparison by mistake.
    static_assert(std::is_same_v<decltype(zub::Data<Boolean<U, NumericalLtTag>> {}.lhs), zub::Index<NumericalHandle<U>>>);
    static_assert(std::is_same_v<decltype(zub::Data<Boolean<U, BooleanLtTag>> {}.rhs), zub::Index<BooleanHandle<U>>>);
}

TEST(UnsKinds, CategoryRecordsOrderEmptyFirstThenByKindNumberThenKindIndex)
{
    const zub::Data<BooleanHandle<U>> empty {}, also_empty {};
    // The extreme indices show which key comes first: `NonemptyTag` is kind 6 with the largest
    // index, `NotTag` is kind 22 with index 0, and 6 before 22 decides. The kind index counts only
    // between records of one kind, as 0 before 3 below.
    const auto nonempty_high = category_record(index<Boolean<U, NonemptyTag>>(0xFFFFFFFF));
    const auto not_low = category_record(index<Boolean<U, NotTag>>(0));
    const auto not_high = category_record(index<Boolean<U, NotTag>>(3));

    // Two empty records are equal and neither is less, which a strict ordering needs in order to
    // treat them as one entry.
    EXPECT_TRUE(empty == also_empty && !(empty < also_empty) && !(also_empty < empty));
    EXPECT_TRUE(empty < nonempty_high && empty < not_low);
    EXPECT_TRUE(nonempty_high < not_low && not_low < not_high);
    EXPECT_EQ(three_way(not_high, not_low), 1);
    EXPECT_EQ(three_way(empty, not_low), -1);
    // The position in the variant is the kind number itself, so reordering the variant's
    // alternatives would change the sort order as well.
    EXPECT_EQ(not_high.variant.index(), 22);
    auto indexed = not_low;
    // The record's own index takes no part in equality. A record that has no index yet can
    // therefore match a stored one with the same content.
    indexed.index = index<BooleanHandle<U>>(9);
    EXPECT_TRUE(indexed == not_low);
}

TEST(UnsKinds, ConstantsCompareByTheirValue)
{
    zub::Data<Numerical<U, NumericalConstantTag>> zero, largest;
    largest.identifier = 0xFFFFFFFF;
    EXPECT_EQ(zero.identifier, 0U);
    // The comparison must be unsigned: read as a signed number, 0xFFFFFFFF would be -1 and come
    // before 0.
    EXPECT_TRUE(zero < largest && three_way(largest, zero) == 1);
    zub::Data<Boolean<U, BooleanConstantTag>> no, yes;
    yes.identifier = true;
    EXPECT_FALSE(no.identifier);
    EXPECT_TRUE(no < yes && !(yes < no));
    // As with category records, equality looks at the value and ignores the index: `no` with index
    // 3 still equals a fresh record holding `false`.
    no.index = index<Boolean<U, BooleanConstantTag>>(3);
    EXPECT_TRUE((no == zub::Data<Boolean<U, BooleanConstantTag>> {}));
}

TEST_F(UnsConstructors, ConstantsPrintUnquotedAndUnsigned)
{
    EXPECT_EQ(text(truth(repository, true)), "(b_const true)");
    EXPECT_EQ(text(truth(repository, false)), "(b_const false)");
    EXPECT_EQ(text(constant(repository, 0)), "(n_const 0)");
    // The largest value prints with all its digits. A signed conversion on the way to the text
    // would show -1.
    EXPECT_EQ(text(constant(repository, 0xFFFFFFFF)), "(n_const 4294967295)");
}

TEST_F(UnsConstructors, EmptyChildrenPrintInvalidAndHaveNoComplexity)
{
    zub::Data<BooleanHandle<U>> empty_record;
    const auto empty = repository.get_or_create(empty_record).first;
    zub::Data<Boolean<U, NotTag>> negation;
    // The child has a record, but its variant is empty. Printing can use a placeholder for it,
    // whereas no number could stand for its complexity, so counting throws.
    negation.arg = empty;
    const auto over_empty = intern(repository, negation);
    EXPECT_EQ(text(over_empty), "(b_not <invalid>)");
    EXPECT_EQ(message_of([&] { return syntactic_complexity(view_of(repository, over_empty)); }), "variant::apply: no value");

    // `CountTag` and `NonemptyTag` need no stored empty child for this case: their argument holds
    // nothing by default.
    const auto count = intern(repository, zub::Data<Numerical<U, CountTag>> {});
    EXPECT_EQ(text(count), "(n_count <invalid>)");
    EXPECT_EQ(message_of([&] { return syntactic_complexity(view_of(repository, count)); }), "variant::apply: no value");
    const auto nonempty = intern(repository, zub::Data<Boolean<U, NonemptyTag>> {});
    EXPECT_EQ(text(nonempty), "(b_nonempty <invalid>)");

    zub::Data<Numerical<U, AddTag>> over_missing;
    over_missing.lhs = constant(repository, 1);
    // Interning accepts a child index without looking it up, so the parent is stored and the error
    // appears when the child is read. The valid `lhs` doesn't help: the whole expression fails.
    over_missing.rhs = index<NumericalHandle<U>>(99);
    const auto missing = view_of(repository, intern(repository, over_missing));
    EXPECT_EQ(message_of([&] { return fmt::format("{}", missing); }), "Symbol index not found in local repository.");
    EXPECT_EQ(message_of([&] { return syntactic_complexity(missing); }), "Symbol index not found in local repository.");
    // The constants count 1 without reading their record.
    EXPECT_EQ(syntactic_complexity(view_of(repository, index<Numerical<U, NumericalConstantTag>>(99))), 1U);
}

TEST_F(UnsConstructors, FormatSpecificationsApplyToTheWholeText)
{
    zub::Data<Boolean<U, NumericalLtTag>> less;
    less.lhs = constant(repository, 1);
    less.rhs = constant(repository, 22);
    const auto view = view_of(repository, intern(repository, less));
    // This text has 31 characters. Width 40 therefore adds nine spaces, width 34 three stars, and
    // width 33 one space on each side.
    const std::string plain = "(n_lt (n_const 1) (n_const 22))";
    EXPECT_EQ(fmt::format("{}", view), plain);
    EXPECT_EQ(fmt::format("{:>40}", view), std::string(40 - plain.size(), ' ') + plain);
    EXPECT_EQ(fmt::format("{:*<34}|", view), plain + "***|");
    // The same record again, this time viewed through its kind index instead of its category
    // handle. The text must not depend on which of the two is formatted.
    const auto kind = view_of(repository, repository.get_or_create(less).first);
    EXPECT_EQ(fmt::format("[{:^33}]", kind), "[ " + plain + " ]");
}

TEST_F(UnsConstructors, AChildCountsOncePerOccurrence)
{
    zub::Data<Boolean<U, NumericalEqTag>> equal;
    // Both sides share one handle, and so do the two sides of the conjunction below, so the
    // repository holds each constructor once.
    equal.lhs = equal.rhs = constant(repository, 7);
    const auto comparison = intern(repository, equal);
    zub::Data<Boolean<U, AndTag>> both;
    both.lhs = both.rhs = comparison;
    const auto view = view_of(repository, intern(repository, both));
    // Shared children are counted again at each place they occur: the comparison is 1 + 1 + 1 = 3,
    // and the conjunction is 1 + 3 + 3 = 7. Counting distinct records would give 3.
    EXPECT_EQ(syntactic_complexity(view), 7U);
    EXPECT_EQ(fmt::format("{}", view), "(b_and (n_eq (n_const 7) (n_const 7)) (n_eq (n_const 7) (n_const 7)))");
}

TEST_F(UnsConstructors, ClearEmptiesEveryTableAndRewindsItsIndices)
{
    const auto first = truth(repository, true);
    const auto second = constant(repository, 5);
    // Both handles are 0 because booleans and numericals have separate tables, each with its own
    // numbering.
    EXPECT_EQ(first.value, 0U);
    EXPECT_EQ(second.value, 0U);
    repository.clear();
    EXPECT_EQ(repository.get_index(), 0U);
    EXPECT_EQ((repository.get_table<Boolean<U, BooleanConstantTag>>().size()), 0U);
    // A handle from before the clear isn't recognized as old; it fails here because its table is
    // empty.
    EXPECT_EQ(message_of([&] { return repository[first]; }), "Symbol index not found in local repository.");
    // The next constant gets index 0 again, the number `second` still carries. Handles kept across
    // a clear can thus name a different record without any error, so they must be dropped.
    EXPECT_EQ(constant(repository, 9).value, 0U);
    EXPECT_EQ(text(index<NumericalHandle<U>>(0)), "(n_const 9)");
}
}
