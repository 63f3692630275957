/*
 * Covers hashing and canonical form of index lists, and how such lists are laid out in a stored
 * rule. Canonicalizing sorts a list and removes duplicates, so lists with the same elements then
 * compare and hash alike; hashing alone depends on order and repetition. The last test reads the
 * raw bytes of a record image to fix where list elements go and how an empty list is marked.
 */
#include "foundation/offset_pointer.hpp"
#include "foundation/record_image.hpp"
#include "kr/ps/index_list.hpp"
#include "kr/ps/rule.hpp"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

namespace index_list_test
{
namespace
{
using namespace talvo::kr;

using Conditions = zub::Vector<zub::Index<ps::ConditionVariant<BaseFamilyTag>>>;

Conditions list(std::initializer_list<std::uint32_t> values)
{
    Conditions result;
    for (const auto value : values)
        result.push_back(zub::Index<ps::ConditionVariant<BaseFamilyTag>>(value));
    return result;
}

TEST(IndexList, HashIsZeroWhenEmptyAndFoldsFromTheCountOtherwise)
{
    EXPECT_EQ(ps::hash_index_list(list({})), 0u);
    // The index 0 hashes to 0x13C6EF3B1. Folding that from the count 1 adds 0x9E3779B9 and 64,
    // giving 0x1DAA66DAA, and the exclusive or with 1 gives the value here.
    EXPECT_EQ(ps::hash_index_list(list({ 0 })), 0x1DAA66DABu);
    auto unordered = list({ 3, 1, 3 });
    EXPECT_NE(ps::hash_index_list(unordered), ps::hash_index_list(list({ 1, 3 })));
    ps::canonicalize_index_list(unordered);
    EXPECT_EQ(unordered, list({ 1, 3 }));
    // The capacity shrinks along with the list, from room for at least three elements to exactly
    // two.
    EXPECT_EQ(unordered.capacity(), 2u);
    EXPECT_EQ(ps::hash_index_list(unordered), ps::hash_index_list(list({ 1, 3 })));
}

/// An element that counts the order comparisons made on it.
struct Counted
{
    // Shared by all elements, so each measurement has to reset it first. Equality checks aren't
    // counted.
    static inline int comparisons = 0;
    std::uint32_t value;
    friend bool operator<(const Counted& lhs, const Counted& rhs)
    {
        ++comparisons;
        return lhs.value < rhs.value;
    }
    friend bool operator==(const Counted& lhs, const Counted& rhs) { return lhs.value == rhs.value; }
};

TEST(IndexList, AnAscendingListIsScannedOnceAndNotSorted)
{
    std::vector<Counted> values;
    for (std::uint32_t i = 0; i < 100; ++i)
        values.push_back({ i });
    zub::Vector<Counted> ascending(values.begin(), values.end());
    Counted::comparisons = 0;
    ps::canonicalize_index_list(ascending);
    // One comparison per neighbouring pair: 100 elements make 99 pairs. Any sorting on top of that
    // would raise the count.
    EXPECT_EQ(Counted::comparisons, 99);
    EXPECT_EQ(ascending.size(), 100u);

    zub::Vector<Counted> descending(values.rbegin(), values.rend());
    Counted::comparisons = 0;
    ps::canonicalize_index_list(descending);
    EXPECT_GT(Counted::comparisons, 99);
    EXPECT_EQ(descending[0].value, 0u);
}

TEST(IndexList, ListsOfAStoredRuleFollowTheRecordAtFourByteAlignment)
{
    zub::Data<ps::Rule<BaseFamilyTag>> rule;
    rule.symbol = "r";
    rule.conditions = list({ 4, 9 });
    std::vector<std::byte> scratch;
    const auto image = zub::make_record_image(rule, scratch);
    const auto* record = image.data();
    const std::size_t conditions = offsetof(zub::Data<ps::Rule<BaseFamilyTag>>, conditions);
    const std::size_t effects = offsetof(zub::Data<ps::Rule<BaseFamilyTag>>, effects);

    std::int64_t offset = 0;
    std::uint32_t size = 0;
    std::uint32_t capacity = 0;
    std::memcpy(&offset, record + conditions, sizeof offset);
    std::memcpy(&size, record + conditions + 8, sizeof size);
    std::memcpy(&capacity, record + conditions + 12, sizeof capacity);
    // The stored offset counts from the list field itself, not from the start of the record.
    // Adding the field's position gives the end of the record, where the elements begin.
    EXPECT_EQ(conditions + offset, sizeof(rule));
    EXPECT_EQ((conditions + offset) % 4, 0u);
    EXPECT_EQ(size, 2u);
    EXPECT_EQ(capacity, 2u);
    EXPECT_EQ(static_cast<std::uint8_t>(record[conditions + 16]), 0u);
    std::uint32_t elements[2];
    std::memcpy(elements, record + conditions + offset, sizeof elements);
    EXPECT_EQ(elements[0], 4u);
    EXPECT_EQ(elements[1], 9u);
    // The image grows by just the two four-byte elements, so the symbol and the empty effects list
    // add nothing behind the record.
    EXPECT_EQ(image.size(), sizeof(rule) + sizeof elements);

    std::memcpy(&offset, record + effects, sizeof offset);
    std::memcpy(&size, record + effects + 8, sizeof size);
    std::memcpy(&capacity, record + effects + 12, sizeof capacity);
    // An empty list stores the null offset with zero size and capacity instead of pointing at the
    // end of the record.
    EXPECT_EQ(offset, zub::offset::null_offset);
    EXPECT_EQ(size, 0u);
    EXPECT_EQ(capacity, 0u);
}

}
}
