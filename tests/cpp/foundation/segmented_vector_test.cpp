/*
 * Checks a vector that keeps its elements in segments of doubling size: 32 positions, then 64,
 * then 128. A new segment is added beside the older ones, so an element keeps its address while
 * the vector grows. The tests go from the index arithmetic to growth and reuse, and end with
 * appends stopped by a limit or by a throwing callable.
 */
#include "error_text.hpp"
#include "foundation/segmented_vector.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <stdexcept>
#include <string>

namespace segmented_vector_test
{
TEST(SegmentedVector, GeometryAcrossSegmentBorders)
{
    using G = zub::SegmentGeometry;
    EXPECT_EQ(G::segment_of(31), 0u);
    EXPECT_EQ(G::offset_in(31, 0), 31u);
    EXPECT_EQ(G::segment_of(32), 1u);
    EXPECT_EQ(G::offset_in(32, 1), 0u);
    EXPECT_EQ(G::segment_of(95), 1u);
    EXPECT_EQ(G::offset_in(95, 1), 63u);
    EXPECT_EQ(G::segment_of(96), 2u);
    EXPECT_EQ(G::offset_in(96, 2), 0u);
    // Segment k starts at 32 * (2^k - 1), so segment 27 starts at 2^32 - 32 and the largest 32-bit
    // index lies at offset 31 in it.
    EXPECT_EQ(G::segment_of(0xFFFFFFFF), 27u);
    EXPECT_EQ(G::offset_in(0xFFFFFFFF, 27), 31u);
}

TEST(SegmentedVector, GrowsBySegmentsAndNeverMovesElements)
{
    zub::SegmentedVector<std::uint64_t> vector;
    EXPECT_EQ(vector.capacity(), 0u);
    EXPECT_TRUE(vector.segments().empty());
    const auto* first = &vector.emplace_back(7u);
    EXPECT_EQ(vector.capacity(), 32u);
    for (std::uint64_t i = 1; i < 33; ++i)
    {
        vector.emplace_back(i);
    }
    EXPECT_EQ(vector.capacity(), 96u);
    for (std::uint64_t i = 33; i < 97; ++i)
    {
        vector.emplace_back(i);
    }
    EXPECT_EQ(vector.capacity(), 224u);
    for (std::uint64_t i = 97; i < 1'000'000; ++i)
    {
        vector.emplace_back(i);
    }
    EXPECT_EQ(first, &vector[0]);
    EXPECT_EQ(vector[0], 7u);
    EXPECT_EQ(vector[999'999], 999'999u);
    EXPECT_EQ(vector.size(), 1'000'000u);
}

TEST(SegmentedVector, EnsureCapacityAndClearReuseSegments)
{
    zub::SegmentedVector<std::string> vector;
    vector.ensure_capacity(33);
    EXPECT_EQ(vector.segments().size(), 2u);
    vector.ensure_capacity(96);
    EXPECT_EQ(vector.segments().size(), 2u);
    for (int i = 0; i < 40; ++i)
    {
        vector.emplace_back(std::string(100, 'x'));
    }
    const auto* slot = &vector[0];
    vector.clear();
    EXPECT_EQ(vector.size(), 0u);
    EXPECT_EQ(vector.capacity(), 96u);
    EXPECT_EQ(vector.segments()[1].size, 0u);
    // The first append after the clear lands in the old slot: clearing empties the segments but
    // keeps them.
    EXPECT_EQ(&vector.emplace_back("again"), slot);
    EXPECT_EQ(vector.segments().size(), 2u);
}

TEST(SegmentedVector, AppendWithLimitRefusesPositionsAboveTheLimit)
{
    zub::SegmentedVector<std::uint32_t> vector;
    // Starts at a value other than 0, so that the 0 read below proves that the callable ran, and
    // ran before its element was counted.
    std::uint64_t seen = 99;
    EXPECT_EQ(vector.append_with_limit(1, [&] { seen = vector.size(); return 5u; }), 0u);
    EXPECT_EQ(seen, 0u);
    EXPECT_EQ(vector.append_with_limit(1, [] { return 6u; }), 1u);
    // The limit is the highest position allowed, not a count: under limit 1, positions 0 and 1 are
    // filled and position 2 is refused.
    EXPECT_EQ(message_of<std::length_error>([&] { vector.append_with_limit(1, [] { return 7u; }); }), "SegmentedVector: index is too large.");
    EXPECT_EQ(vector.size(), 2u);
    EXPECT_EQ(vector[1], 6u);
}

TEST(SegmentedVector, ConstructionFailureLeavesSizeUnchanged)
{
    zub::SegmentedVector<std::uint32_t> vector;
    vector.emplace_back(1u);
    EXPECT_THROW(vector.append_with_limit(0xFFFFFFFF, []() -> std::uint32_t { throw std::runtime_error("boom"); }), std::runtime_error);
    EXPECT_EQ(vector.size(), 1u);
    EXPECT_EQ(vector.append_with_limit(0xFFFFFFFF, [] { return 2u; }), 1u);
}
}
