#include "foundation/comparison.hpp"
#include "foundation/indexed_hash_set.hpp"
#include "foundation/offset_string.hpp"
#include "foundation/offset_vector.hpp"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

namespace indexed_hash_set_test
{
namespace
{
struct Pair
{
};
struct Named
{
};
struct Unreliable
{
};
}
}

template<>
struct zub::Data<indexed_hash_set_test::Pair> : zub::comparison::Mixin<zub::Data<indexed_hash_set_test::Pair>>
{
    zub::Index<indexed_hash_set_test::Pair> index;
    std::uint32_t left = 0;
    std::uint32_t right = 0;
    auto identifying_members() const { return std::tie(left, right); }
};

template<>
struct zub::Data<indexed_hash_set_test::Named> : zub::comparison::Mixin<zub::Data<indexed_hash_set_test::Named>>
{
    zub::Index<indexed_hash_set_test::Named> index;
    zub::String name;
    zub::Vector<zub::Index<indexed_hash_set_test::Pair>> pairs;
    auto identifying_members() const { return std::tie(name, pairs); }
};

namespace indexed_hash_set_test
{
namespace
{
/// A member whose image step throws while armed: fails an insertion after
/// the table made room and the store claimed a position.
struct Fragile
{
    static inline bool armed = false;
    std::uint32_t value = 0;
    Fragile() = default;
    Fragile(const Fragile& other) : value(other.value) {}
    friend bool operator==(const Fragile&, const Fragile&) = default;

    template<typename Image>
    friend void write_payload(const Fragile&, Image&, std::size_t)
    {
        if (armed)
        {
            throw std::runtime_error("image failed");
        }
    }
};
}
}

template<>
struct zub::Hash<indexed_hash_set_test::Fragile>
{
    std::uint64_t operator()(const indexed_hash_set_test::Fragile& fragile) const noexcept { return fragile.value; }
};

template<>
struct zub::Data<indexed_hash_set_test::Unreliable> : zub::comparison::Mixin<zub::Data<indexed_hash_set_test::Unreliable>>
{
    zub::Index<indexed_hash_set_test::Unreliable> index;
    indexed_hash_set_test::Fragile fragile;
    auto identifying_members() const { return std::tie(fragile); }
};

namespace indexed_hash_set_test
{
namespace
{
zub::Data<Pair> pair(std::uint32_t left, std::uint32_t right)
{
    zub::Data<Pair> record;
    record.left = left;
    record.right = right;
    return record;
}

zub::Data<Named> named(const std::string& name)
{
    zub::Data<Named> record;
    record.name = name;
    record.pairs = { zub::Index<Pair>(1), zub::Index<Pair>(2) };
    return record;
}
}

TEST(IndexedHashSet, EqualRecordsShareOneIndex)
{
    static_assert(zub::IndexedHashSet<Pair>::stores_in_place);
    zub::IndexedHashSet<Pair> set;
    auto first = pair(1, 2);
    EXPECT_EQ(set.insert(first), std::make_pair(zub::Index<Pair>(0), true));
    EXPECT_EQ(first.index, zub::Index<Pair>(0));
    auto again = pair(1, 2);
    again.index = zub::Index<Pair>(77);
    EXPECT_EQ(set.insert(again), std::make_pair(zub::Index<Pair>(0), false));
    EXPECT_EQ(again.index, zub::Index<Pair>(77));
    auto second = pair(2, 1);
    EXPECT_EQ(set.insert(second).first, zub::Index<Pair>(1));
    EXPECT_EQ(set[zub::Index<Pair>(1)].left, 2u);
    EXPECT_EQ(set[zub::Index<Pair>(1)].index, zub::Index<Pair>(1));
    EXPECT_EQ(set.find(pair(2, 1)), zub::Index<Pair>(1));
    EXPECT_EQ(set.find(pair(3, 3)), std::nullopt);
}

TEST(IndexedHashSet, ChildSetsContinueTheParentsNumbering)
{
    zub::IndexedHashSet<Pair> parent;
    for (std::uint32_t i = 0; i < 10; ++i)
    {
        auto record = pair(i, i);
        parent.insert(record);
    }
    zub::IndexedHashSet<Pair> child(&parent);
    EXPECT_EQ(child.base(), 10u);
    auto record = pair(100, 0);
    EXPECT_EQ(child.insert(record).first, zub::Index<Pair>(10));
    EXPECT_THROW(child[zub::Index<Pair>(3)], std::out_of_range);
    EXPECT_THROW(child[zub::Index<Pair>(11)], std::out_of_range);
    auto extra = pair(200, 0);
    parent.insert(extra);
    child.clear();
    EXPECT_EQ(child.size(), 0u);
    EXPECT_EQ(child.base(), 11u);
    auto after_clear = pair(100, 0);
    EXPECT_EQ(child.insert(after_clear).first, zub::Index<Pair>(11));
    try
    {
        child.at(10);
        FAIL();
    }
    catch (const std::out_of_range& error)
    {
        EXPECT_STREQ(error.what(), "Symbol index not found in local repository.");
    }
}

TEST(IndexedHashSet, BufferedRecordsKeepTheirContentsBehindThem)
{
    static_assert(!zub::IndexedHashSet<Named>::stores_in_place);
    zub::IndexedHashSet<Named> set;
    std::vector<const zub::Data<Named>*> addresses;
    for (int i = 0; i < 200; ++i)
    {
        auto record = named("a name longer than fifteen characters " + std::to_string(i));
        const auto [index, inserted] = set.insert(record);
        ASSERT_TRUE(inserted);
        addresses.push_back(&set[index]);
    }
    for (int i = 0; i < 200; ++i)
    {
        const auto probe = named("a name longer than fifteen characters " + std::to_string(i));
        const auto& stored = set.at(static_cast<std::uint32_t>(i));
        ASSERT_EQ(&stored, addresses[i]);
        ASSERT_EQ(stored, probe);
        ASSERT_FALSE(stored.name.is_self_allocated());
        ASSERT_EQ(stored.pairs[1], zub::Index<Pair>(2));
        auto again = probe;
        ASSERT_EQ(set.insert(again), std::make_pair(zub::Index<Named>(static_cast<std::uint32_t>(i)), false));
    }
}

TEST(IndexedHashSet, FailedInsertionLeavesTheSetAsItWas)
{
    zub::IndexedHashSet<Unreliable> set;
    zub::Data<Unreliable> kept;
    kept.fragile.value = 1;
    set.insert(kept);

    zub::Data<Unreliable> refused;
    refused.fragile.value = 2;
    Fragile::armed = true;
    EXPECT_THROW(set.insert(refused), std::runtime_error);
    Fragile::armed = false;

    EXPECT_EQ(set.size(), 1u);
    EXPECT_EQ(set.find(refused), std::nullopt);
    EXPECT_EQ(set.find(kept), zub::Index<Unreliable>(0));
    EXPECT_EQ(set.insert(refused), std::make_pair(zub::Index<Unreliable>(1), true));
}
}
