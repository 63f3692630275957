// The stored records of the Base constructors: kind numbers, the order of
// category records and the content comparison of the shared layouts.

#include "constructor_records.hpp"
#include "kr/dl/constructor_repository.hpp"
#include "kr/dl/constructors.hpp"

#include <gtest/gtest.h>

#include <cstdint>

namespace constructor_records_test
{
namespace
{
using namespace talvo::kr;
using namespace talvo::kr::dl;
using B = BaseFamilyTag;
using qel::formalism::DerivedTag;
using qel::formalism::FluentTag;
using qel::formalism::StaticTag;

// The typed index keeps a bare number from being passed for a record of another kind, so each call
// has to name the record type it means.
template<typename T>
zub::Index<T> index(std::uint32_t value)
{
    return zub::Index<T>(value);
}

}

TEST(ConstructorRecords, KindNumbersFollowTheKindOrder)
{
    // Kind numbers count from 0 within one category, so the bottom concept and the universal role
    // are both 0. A kind moved or inserted in a list shifts the numbers after it, and with them
    // the order of stored category records.
    static_assert(kind_number_v<Concept<B, BotTag>> == 0 && kind_number_v<Concept<B, AtomicStateTag<DerivedTag>>> == 4);
    static_assert(kind_number_v<Concept<B, IntersectionTag>> == 8 && kind_number_v<Concept<B, NominalTag>> == 23);
    static_assert(kind_number_v<Role<B, UniversalTag>> == 0 && kind_number_v<Role<B, IdentityTag>> == 15);
    static_assert(kind_number_v<Boolean<B, AtomicGoalTag<StaticTag>>> == 3 && kind_number_v<Boolean<B, NonemptyTag>> == 6);
    static_assert(kind_number_v<Numerical<B, CountTag>> == 0 && kind_number_v<Numerical<B, DistanceTag>> == 1);
    // The 53 tables are 24 concept, 16 role, 7 Boolean and 2 numerical kinds, which makes 49,
    // followed by 4 category handles. The universal role is therefore at position 24, right after
    // the concepts 0 to 23, and the concept handle is at 49.
    static_assert(ConstructorTables<B>::size == 53);
    static_assert(zub::type_list_position_v<Role<B, UniversalTag>, ConstructorTables<B>> == 24);
    static_assert(zub::type_list_position_v<ConceptHandle<B>, ConstructorTables<B>> == 49);

    // At run time the active alternative of the variant has to equal the kind number. The index 5
    // stored inside the alternative has no effect on it.
    EXPECT_EQ(category_record(index<Concept<B, NominalTag>>(5)).variant.index(), 23);
}

TEST(ConstructorRecords, CategoryRecordsOrderByKindNumberThenKindIndex)
{
    // A record without a kind is a valid value: two of them are equal, and they sort before every
    // record here that holds one.
    const zub::Data<ConceptHandle<B>> empty {}, also_empty {};
    // The largest index of kind 0 is set against the smallest of kind 1, so the pair comes out
    // right only if the kind number is compared before the kind index.
    const auto bot_high = category_record(index<Concept<B, BotTag>>(0xFFFFFFFF));
    const auto top_low = category_record(index<Concept<B, TopTag>>(0));
    const auto top_high = category_record(index<Concept<B, TopTag>>(7));

    EXPECT_TRUE(empty == also_empty);
    EXPECT_FALSE(empty < also_empty || also_empty < empty);
    EXPECT_TRUE(empty < bot_high && empty < top_low);
    EXPECT_TRUE(bot_high < top_low);
    EXPECT_TRUE(top_low < top_high && !(top_high < top_low));
    EXPECT_FALSE(top_low == top_high);
    // three_way returns the sign of the comparison, 1 for greater and 0 for equal.
    EXPECT_EQ(three_way(top_high, top_low), 1);
    EXPECT_EQ(three_way(empty, also_empty), 0);
    // The record's own index takes no part.
    auto indexed = top_low;
    indexed.index = index<ConceptHandle<B>>(9);
    EXPECT_TRUE(indexed == top_low);
}

TEST(ConstructorRecords, LayoutsCompareTheirContentInDeclarationOrder)
{
    // The role and concept of one_far are as large as possible and those of two_near are 0, so
    // only a comparison that starts with n puts one_far first.
    zub::Data<Concept<B, QualifiedAtLeastNumberRestrictionTag>> one_far, two_near;
    one_far.n = 1;
    one_far.role = index<RoleHandle<B>>(0xFFFFFFFF);
    one_far.concept_ = index<ConceptHandle<B>>(0xFFFFFFFF);
    two_near.n = 2;
    two_near.role = index<RoleHandle<B>>(0);
    two_near.concept_ = index<ConceptHandle<B>>(0);
    EXPECT_TRUE(one_far < two_near);
    EXPECT_EQ(three_way(two_near, one_far), 1);

    zub::Data<Concept<B, AtomicGoalTag<FluentTag>>> negative, positive;
    // With the predicate equal, the polarity decides. The negative record keeps its default
    // polarity, which has to sort before true.
    negative.predicate = positive.predicate = index<qel::formalism::Predicate<FluentTag>>(3);
    positive.polarity = true;
    EXPECT_TRUE(negative < positive);

    // Role 1 against role 2 settles the order before the objects are looked at. The object lists
    // alone would reverse it, as the second one is empty.
    zub::Data<Concept<B, RoleFillersTag>> first, second;
    first.role = index<RoleHandle<B>>(1);
    first.objects = ObjectList { ObjectIndex(9) };
    second.role = index<RoleHandle<B>>(2);
    EXPECT_TRUE(first < second);

    const auto list = [](std::initializer_list<ObjectIndex> objects)
    {
        zub::Data<Concept<B, OneOfTag>> record;
        record.objects = ObjectList(objects);
        return record;
    };
    // Object lists compare element by element, and a list that is a prefix of another comes first.
    // {1, 2, 9} sorts before {1, 3} because 2 < 3 decides at the second place, whatever the
    // lengths. Order and duplicates count: {2, 1} is not {1, 2}, and {1} comes before {1, 1}.
    EXPECT_TRUE(list({}) < list({ ObjectIndex(0) }));
    EXPECT_TRUE(list({ ObjectIndex(1), ObjectIndex(2) }) < list({ ObjectIndex(1), ObjectIndex(2), ObjectIndex(0) }));
    EXPECT_TRUE(list({ ObjectIndex(1), ObjectIndex(2), ObjectIndex(9) }) < list({ ObjectIndex(1), ObjectIndex(3) }));
    EXPECT_FALSE(list({ ObjectIndex(2), ObjectIndex(1) }) == list({ ObjectIndex(1), ObjectIndex(2) }));
    EXPECT_TRUE(list({ ObjectIndex(1) }) < list({ ObjectIndex(1), ObjectIndex(1) }));

    zub::Data<Concept<B, BotTag>> bot, other_bot;
    // The bottom concept has no content to compare, so its records are all equal, even with
    // different indices.
    other_bot.index = index<Concept<B, BotTag>>(4);
    EXPECT_TRUE(bot == other_bot && bot <= other_bot && bot >= other_bot && !(bot < other_bot));
}

TEST(ConstructorRecords, ConceptOrRoleArgumentsOrderEmptyThenConceptsThenRoles)
{
    // The argument's variant orders by alternative first: empty, then concept (0), then role (1).
    // This is why the largest concept index still sorts before role index 0.
    zub::Data<Numerical<B, CountTag>> empty, concept_max, role_zero;
    concept_max.arg = index<ConceptHandle<B>>(0xFFFFFFFF);
    role_zero.arg = index<RoleHandle<B>>(0);
    EXPECT_TRUE(empty < concept_max && concept_max < role_zero);
    EXPECT_TRUE((empty == zub::Data<Numerical<B, CountTag>> {}));
    // Copies and moves of an empty argument stay empty.
    const auto copy = empty;
    auto moved = std::move(role_zero);
    EXPECT_FALSE(copy.arg.has_value());
    EXPECT_EQ(moved.arg.index(), 1);
}

TEST(ConstructorRecords, RepositoryInternsEqualRecordsOnceAndClearsEveryTable)
{
    // No formalism repository is needed here, since none of these records names a predicate or an
    // object. The 7 is the repository's own index.
    BasicConstructorRepository<B> repository(nullptr, 7);
    zub::Data<Concept<B, TopTag>> top;
    // The second member of the result tells whether the record was new. Interning equal content
    // again gives the first index and false, and the 5 set beforehand is ignored.
    EXPECT_EQ(repository.get_or_create(top), (std::make_pair(index<Concept<B, TopTag>>(0), true)));
    zub::Data<Concept<B, TopTag>> again;
    again.index = index<Concept<B, TopTag>>(5);
    EXPECT_EQ(repository.get_or_create(again), (std::make_pair(index<Concept<B, TopTag>>(0), false)));
    auto handle = category_record(index<Concept<B, TopTag>>(0));
    EXPECT_EQ(repository.get_or_create(handle).first.value, 0U);
    // Alternative 1 is the top concept, so the stored category record kept its kind.
    EXPECT_EQ((repository[index<ConceptHandle<B>>(0)].variant.index()), 1);

    repository.clear();
    // Clearing drops the records but not the repository's index. Indices handed out earlier no
    // longer resolve, and a table filled afterwards numbers from 0.
    EXPECT_EQ(repository.get_index(), 7U);
    EXPECT_EQ((repository.get_table<Concept<B, TopTag>>().size()), 0U);
    EXPECT_THROW(repository[index<ConceptHandle<B>>(0)], std::out_of_range);
    zub::Data<Role<B, UniversalTag>> universal;
    EXPECT_EQ(repository.get_or_create(universal).first.value, 0U);
}
}
