/*
 * Pins the exact results of hashing and comparing indices, records, word lists and texts, and the
 * error of a failed map lookup. A record lists its identifying members as a tuple, and its hash,
 * equality and order depend on that tuple alone. Hashes are compared with literal values, so a
 * change to how they are computed fails here even if equal inputs still hash alike.
 */
#include "foundation/checked_lookup.hpp"
#include "foundation/hash.hpp"
#include "foundation/index.hpp"
#include "foundation/segmented_vector.hpp"

#include <boost/unordered/unordered_flat_map.hpp>
#include <gtest/gtest.h>

#include <string_view>
#include <vector>

namespace
{
struct Tag
{
};

struct Named : zub::comparison::Mixin<Named>
{
    // Left out of the identifying members, so records that differ only here are equal and hash
    // alike.
    zub::Index<Named> index;
    std::string_view name;
    zub::Index<Tag> target;

    // The order matters: name is compared first, and target decides only between equal names.
    auto identifying_members() const { return std::tie(name, target); }
};

struct HoldsInteger : zub::comparison::Mixin<HoldsInteger>
{
    std::uint32_t value;
    auto identifying_members() const { return std::tie(value); }
};
}

TEST(Hash, WorkedIndexValues)
{
    // All three results need more than 32 bits, so arithmetic cut to 32 bits would fail.
    EXPECT_EQ(zub::Hash<zub::Index<Tag>> {}(zub::Index<Tag>(0)), 0x13c6ef3b1ULL);
    EXPECT_EQ(zub::Hash<zub::Index<Tag>> {}(zub::Index<Tag>(5)), 0x13c6ef3b8ULL);
    EXPECT_EQ(zub::Hash<zub::Index<Tag>> {}(zub::Index<Tag>(0xFFFFFFFF)), 0x23c6ef3b2ULL);
    EXPECT_EQ(zub::hash_members(std::make_tuple(zub::Index<Tag>(5), std::uint64_t { 0 })), 0x77031275bfULL);
}

TEST(Hash, RecordOfStringAndIndexIgnoresOwnIndex)
{
    // The first empty braces initialise the Mixin base, the second the record's own index.
    Named first { {}, {}, "abc", zub::Index<Tag>(7) };
    Named second { {}, {}, "abc", zub::Index<Tag>(7) };
    second.index = zub::Index<Named>(3);
    EXPECT_EQ(zub::Hash<Named> {}(first), 0xe62360f734f019f2ULL);
    EXPECT_EQ(zub::Hash<Named> {}(second), 0xe62360f734f019f2ULL);
    EXPECT_TRUE(zub::EqualTo<Named> {}(first, second));
}

TEST(Hash, IndexMemberIsNotItsPlainValue)
{
    struct HoldsIndex : zub::comparison::Mixin<HoldsIndex>
    {
        zub::Index<Tag> target;
        auto identifying_members() const { return std::tie(target); }
    };
    // Both records hold 9; only the member's type differs, and that alone must change the hash.
    EXPECT_NE(zub::Hash<HoldsIndex> {}(HoldsIndex { {}, zub::Index<Tag>(9) }), zub::Hash<HoldsInteger> {}(HoldsInteger { {}, 9 }));
}

TEST(Hash, WordVectors)
{
    EXPECT_EQ(zub::hash_words({}), 0u);
    const std::vector<std::uint32_t> one { 1 };
    const std::vector<std::uint32_t> three { 1, 2, 3 };
    EXPECT_EQ(zub::hash_words(one), 0x9e3779fbULL);
    EXPECT_EQ(zub::hash_words(three), 0xa16fb2b5814ULL);
}

TEST(Hash, TextsUseMurmurLowWord)
{
    EXPECT_EQ(zub::hash_text(""), 0u);
    // Published reference value of MurmurHash3_x64_128, low word.
    EXPECT_EQ(zub::hash_text("The quick brown fox jumps over the lazy dog"), 0xe34bbc7bbc071b6cULL);
}

TEST(Comparison, LexicographicOverIdentifyingMembers)
{
    Named a { {}, {}, "abc", zub::Index<Tag>(1) };
    Named b { {}, {}, "abc", zub::Index<Tag>(2) };
    Named c { {}, {}, "abd", zub::Index<Tag>(0) };
    // For a and b the names tie, so 1 < 2 decides; c has the smallest target, 0, yet comes last
    // because "abd" follows "abc".
    EXPECT_TRUE(a < b && b < c && a <= a && c > a && c >= c);
    EXPECT_EQ(three_way(a, b), -1);
    EXPECT_EQ(three_way(c, b), 1);
    EXPECT_EQ(three_way(a, a), 0);
    EXPECT_TRUE(zub::Index<Tag>(3) < zub::Index<Tag>::max());
}

TEST(CheckedLookup, MissingKeyMessage)
{
    boost::unordered_flat_map<std::uint32_t, int, zub::Hash<std::uint32_t>> map { { 1, 10 } };
    EXPECT_EQ(zub::checked_at(map, 1u), 10);
    try
    {
        zub::checked_at(map, 2u);
        // Reached only if the lookup returns; an exception of another type escapes the handler and
        // fails the test as well.
        FAIL();
    }
    catch (const std::out_of_range& error)
    {
        EXPECT_STREQ(error.what(), "phmap at(): lookup non-existent key");
    }
}
