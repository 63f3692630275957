#include "foundation/checked_lookup.hpp"
#include "foundation/hash.hpp"
#include "foundation/index.hpp"
#include "foundation/segmented_vector.hpp"

#include <boost/unordered/unordered_flat_map.hpp>
#include <gtest/gtest.h>

#include <limits>
#include <string_view>
#include <vector>

namespace hash_test
{
namespace
{
struct Tag
{
};

struct Named : zub::comparison::Mixin<Named>
{
    zub::Index<Named> index;
    std::string_view name;
    zub::Index<Tag> target;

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
    EXPECT_EQ(zub::Hash<zub::Index<Tag>> {}(zub::Index<Tag>(0)), 0x13c6ef3b1ULL);
    EXPECT_EQ(zub::Hash<zub::Index<Tag>> {}(zub::Index<Tag>(5)), 0x13c6ef3b8ULL);
    EXPECT_EQ(zub::Hash<zub::Index<Tag>> {}(zub::Index<Tag>(0xFFFFFFFF)), 0x23c6ef3b2ULL);
    EXPECT_EQ(zub::hash_members(std::make_tuple(zub::Index<Tag>(5), std::uint64_t { 0 })), 0x77031275bfULL);
}

TEST(Hash, WorkedViewAndLabelValues)
{
    const auto view_hash = [](std::uint32_t index, std::uint64_t identity)
    { return zub::hash_members(std::make_tuple(zub::Index<Tag>(index), identity)); };
    EXPECT_EQ(view_hash(0, 0), 0x7703125C94ULL);
    EXPECT_EQ(view_hash(1, 0), 511152649940ULL);
    EXPECT_EQ(view_hash(0, 1), 511152643221ULL);

    // Labels hash as records of their fields.
    EXPECT_EQ(zub::hash_members(std::make_tuple(0u, 0u)), 0x296BCC16F5ULL);
    EXPECT_EQ(zub::hash_members(std::make_tuple(1u, 2u)), 0x296BCC162AULL);
    const double infinity = std::numeric_limits<double>::infinity();
    EXPECT_EQ(zub::hash_members(std::make_tuple(0u, 0u, infinity, false, false, false, false)), 0x18A2F09DA37AA9F4ULL);
}

TEST(Hash, DoublesHashAllZerosAndAllNaNsAlike)
{
    const zub::Hash<double> hash;
    EXPECT_EQ(hash(0.0), 0u);
    EXPECT_EQ(hash(-0.0), 0u);
    EXPECT_EQ(hash(std::numeric_limits<double>::quiet_NaN()), 0x9e3779b97f4a7c15ULL);
    EXPECT_EQ(hash(-std::numeric_limits<double>::quiet_NaN()), 0x9e3779b97f4a7c15ULL);
    EXPECT_EQ(hash(1.0), 0x3ff0000000000000ULL);
}

TEST(Hash, RecordOfStringAndIndexIgnoresOwnIndex)
{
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
        FAIL();
    }
    catch (const std::out_of_range& error)
    {
        EXPECT_STREQ(error.what(), "phmap at(): lookup non-existent key");
    }
}
}
