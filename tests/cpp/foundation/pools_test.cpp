#include "error_text.hpp"
#include "foundation/bitset_span.hpp"
#include "foundation/geometric_byte_storage.hpp"
#include "foundation/raw_vector_pool.hpp"
#include "foundation/record_pool.hpp"
#include "foundation/segmented_buffer.hpp"
#include "foundation/trivial_vector.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace pools_test
{
TEST(BitsetSpan, FlipKeepsBitsAboveTheSizeClear)
{
    std::array<std::uint32_t, 2> words {};
    zub::BitsetSpan(words.data(), 0).flip();
    EXPECT_EQ(words[0], 0u);
    zub::BitsetSpan(words.data(), 33).flip();
    EXPECT_EQ(words[0], 0xFFFFFFFFu);
    EXPECT_EQ(words[1], 1u);
    std::array<std::uint32_t, 2> full {};
    zub::BitsetSpan(full.data(), 64).flip();
    EXPECT_EQ(full[1], 0xFFFFFFFFu);
}

TEST(BitsetSpan, SetOperationsAndTests)
{
    std::array<std::uint32_t, 2> a { 0b0101, 1 };
    std::array<std::uint32_t, 2> b { 0b0111, 1 };
    zub::BitsetSpan left(a.data(), 33);
    const zub::ConstBitsetSpan right(b.data(), 33);
    EXPECT_TRUE(left.is_subset_of(right));
    EXPECT_FALSE(zub::ConstBitsetSpan(right).is_subset_of(zub::ConstBitsetSpan(left)));
    EXPECT_TRUE(left.intersects(right));
    left |= right;
    EXPECT_EQ(a[0], 0b0111u);
    std::array<std::uint32_t, 2> c { 0b0010, 0 };
    left &= zub::ConstBitsetSpan(c.data(), 33);
    EXPECT_EQ(a[0], 0b0010u);
    EXPECT_EQ(a[1], 0u);
    left.assign(right);
    EXPECT_EQ(a, b);
    std::array<std::uint32_t, 2> row { 0b1000, 0 };
    left.merge_row(zub::ConstBitsetSpan(row.data(), 33));
    EXPECT_EQ(a[0], 0b1111u);
    std::uint32_t none = 0;
    EXPECT_TRUE(zub::ConstBitsetSpan(&none, 0).is_subset_of(zub::ConstBitsetSpan(&none, 0)));
    EXPECT_FALSE(zub::ConstBitsetSpan(&none, 0).intersects(zub::ConstBitsetSpan(&none, 0)));
}

TEST(BitsetSpan, FindNextStopsAtTheSize)
{
    // Bits 0, 31, 32 and 40; the size 40 leaves bit 40 out.
    std::array<std::uint32_t, 2> words { 0x80000001u, 0x101u };
    const zub::ConstBitsetSpan bits(words.data(), 40);
    constexpr auto npos = zub::ConstBitsetSpan::npos;
    std::vector<std::uint64_t> members;
    for (auto bit = bits.find_first(); bit != npos; bit = bits.find_next(bit))
    {
        members.push_back(bit);
    }
    EXPECT_EQ(members, (std::vector<std::uint64_t> { 0, 31, 32 }));
    EXPECT_EQ(bits.find_next(39), npos);
    EXPECT_EQ(bits.find_next(npos), npos);
    EXPECT_EQ(zub::ConstBitsetSpan(words.data(), 0).find_first(), npos);
    EXPECT_EQ(zub::ConstBitsetSpan(words.data(), 0).find_next(0), npos);
}

TEST(BitsetSpan, DifferentSizesAreRefusedWithoutChange)
{
    std::array<std::uint32_t, 2> a { 5, 0 };
    std::array<std::uint32_t, 2> b { 3, 1 };
    zub::BitsetSpan small(a.data(), 32);
    zub::BitsetSpan large(b.data(), 33);
    const std::string message = "BitsetSpan operands must have the same size.";
    EXPECT_EQ(message_of<std::invalid_argument>([&] { small |= large; }), message);
    EXPECT_EQ(message_of<std::invalid_argument>([&] { small &= large; }), message);
    EXPECT_EQ(message_of<std::invalid_argument>([&] { large.assign(small); }), message);
    EXPECT_EQ(message_of<std::invalid_argument>([&] { small.is_subset_of(large); }), message);
    EXPECT_EQ(message_of<std::invalid_argument>([&] { large.intersects(small); }), message);
    EXPECT_EQ(a, (std::array<std::uint32_t, 2> { 5, 0 }));
    EXPECT_EQ(b, (std::array<std::uint32_t, 2> { 3, 1 }));
}

TEST(RawVectorPool, EqualWordVectorsAreStoredOnce)
{
    zub::RawVectorPool pool;
    const std::vector<std::uint32_t> three { 7, 8, 9 };
    EXPECT_EQ(pool.insert(three.data(), 3), 0u);
    EXPECT_EQ(pool.insert(three.data(), 3), 0u);
    EXPECT_EQ(pool.insert(nullptr, 0), 1u);
    EXPECT_EQ(pool.insert(three.data(), 1), 2u);
    EXPECT_EQ(pool.insert(three.data(), 2), 3u);
    EXPECT_EQ(pool[1][0], 0u);
    EXPECT_EQ(pool[0][0], 3u);
    EXPECT_EQ(pool[0][3], 9u);
    EXPECT_EQ(pool.size(), 4u);
    pool.clear();
    EXPECT_EQ(pool.size(), 0u);
    EXPECT_EQ(pool.insert(three.data(), 2), 0u);
    EXPECT_EQ(pool.words(0)[1], 8u);
    EXPECT_EQ(message_of<std::invalid_argument>([&] { pool.insert(nullptr, 2); }), "RawVectorPool: non-empty vector insert requires non-null data.");
    EXPECT_EQ(message_of<std::out_of_range>([&] { pool.insert(three.data(), 0x100000000ULL); }), "RawVectorPool: vector length exceeds size type.");
}

TEST(RawVectorPool, VectorsStoredBeforeAreReadWhileAnotherThreadInserts)
{
    // Vector i is the one word i; the reader reads vectors below the published count.
    zub::RawVectorPool pool;
    constexpr std::uint32_t count = 100000;
    std::atomic<std::uint32_t> published { 0 };
    std::thread writer(
        [&]
        {
            for (std::uint32_t i = 0; i < count; ++i)
            {
                pool.insert(&i, 1);
                published.store(i + 1, std::memory_order_release);
            }
        });
    std::uint64_t mismatches = 0;
    for (std::uint32_t seen = 0; seen < count;)
    {
        seen = published.load(std::memory_order_acquire);
        for (std::uint32_t i = seen - std::min<std::uint32_t>(seen, 64); i < seen; ++i)
        {
            const auto words = pool.words(i);
            mismatches += words.size() != 1 || words[0] != i;
        }
    }
    writer.join();
    EXPECT_EQ(mismatches, 0u);
    EXPECT_EQ(pool.size(), count);
}

TEST(GeometricByteStorage, SegmentsGrowGeometricallyAndSkippedOnesStayBehind)
{
    zub::GeometricByteStorage storage(1);
    storage.allocate(3000);
    EXPECT_EQ(storage.segments()[0].capacity, 4096u);
    storage.allocate(1000);
    const auto* newer = storage.allocate(4000);
    EXPECT_EQ(storage.segments().size(), 2u);
    EXPECT_EQ(storage.segments()[1].capacity, 8192u);
    const auto* small = storage.allocate(8);
    EXPECT_EQ(small, newer + 4000);

    zub::GeometricByteStorage first(1);
    first.allocate(10);
    EXPECT_EQ(first.segments()[0].capacity, 1024u);

    zub::GeometricByteStorage zero(0);
    EXPECT_EQ(message_of<std::length_error>([&] { zero.allocate(1); }), "GeometricByteStorage: zero-sized segments cannot store data.");
    EXPECT_EQ(message_of<std::length_error>([] { zub::GeometricByteStorage oversized(std::uint64_t { 1 } << 54); }),
              "GeometricByteStorage: segment is too large.");
}

TEST(SegmentedBuffer, AlignsCopiesAndGrowsFromTheRequest)
{
    zub::SegmentedBuffer buffer;
    const std::array<char, 5> five { 'a', 'b', 'c', 'd', 'e' };
    buffer.write(five.data(), 5, 1);
    EXPECT_EQ(buffer.segments()[0].capacity, 2048u);
    const auto before = buffer.bytes_written();
    const auto* aligned = buffer.write(five.data(), 5, 8);
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(aligned) % 8, 0u);
    EXPECT_EQ(buffer.bytes_written(), before + 3 + 5);
    EXPECT_EQ(message_of<std::invalid_argument>([&] { buffer.write(five.data(), 5, 3); }), "SegmentedBuffer::write alignment must be a power of two.");
    EXPECT_EQ(message_of<std::invalid_argument>([&] { buffer.write(five.data(), 5, 0); }), "SegmentedBuffer::write alignment must be a power of two.");
    EXPECT_EQ(message_of<std::invalid_argument>([&] { buffer.write(nullptr, 5, 1); }), "SegmentedBuffer::write requires non-null data.");
    EXPECT_EQ(message_of<std::length_error>([&] { buffer.write(five.data(), ~std::uint64_t { 0 }, 2); }),
              "SegmentedBuffer::write size exceeds addressable memory.");
    EXPECT_EQ(buffer.bytes_written(), before + 8);

    zub::SegmentedBuffer large;
    std::vector<char> bytes(5000, 'x');
    large.write(bytes.data(), bytes.size(), 8);
    EXPECT_EQ(large.segments()[0].capacity, 16384u);
    large.reset();
    EXPECT_EQ(large.bytes_written(), 0u);
    large.write(bytes.data(), 10, 1);
    EXPECT_EQ(large.segments().size(), 1u);
}

TEST(RecordPool, ReleasedRecordsAreReusedFirst)
{
    struct Working
    {
        std::uint32_t index = 0xFFFFFFFF;
        std::uint32_t value = 0;
    };
    zub::RecordPool<Working> pool;
    Working* first = pool.acquire();
    EXPECT_EQ(first->index, 0xFFFFFFFFu);
    Working* second = pool.acquire();
    pool.release(first);
    EXPECT_EQ(pool.acquire(), first);
    EXPECT_NE(pool.acquire(), second);
}

TEST(RecordPool, PooledRecordsGoBackOnEveryPath)
{
    zub::RecordPool<std::vector<std::uint32_t>> pool;
    std::vector<std::uint32_t>* kept = nullptr;
    try
    {
        zub::PooledRecord<std::vector<std::uint32_t>> record(pool);
        record->assign(100, 7);
        kept = &*record;
        zub::PooledRecord<std::vector<std::uint32_t>> moved(std::move(record));
        throw std::runtime_error("leaving");
    }
    catch (const std::runtime_error&)
    {
    }
    EXPECT_EQ(pool.owned_count(), 1u);
    EXPECT_EQ(pool.free_count(), 1u);
    // Last in, first out, as its last user left it.
    zub::PooledRecord<std::vector<std::uint32_t>> again(pool);
    EXPECT_EQ(&*again, kept);
    EXPECT_EQ(again->size(), 100u);
    EXPECT_EQ(pool.free_count(), 0u);
}

// A large array that gave back its unused memory grows again (its two parts
// of different page advice cannot be remapped as one) and keeps every value.
TEST(TrivialVector, GrowsAgainAfterTrimKeepingItsValues)
{
    zub::TrivialVector<std::uint32_t> values;
    const auto fill = [&](std::uint32_t count)
    {
        for (auto value = static_cast<std::uint32_t>(values.size()); value < count; ++value)
        {
            values.push_back(value * 3);
        }
    };
    fill(30'000); // past 64 KiB: a mapping of its own
    fill(2'500'000); // past 4 MiB: advised to lie in huge pages
    values.trim();
    fill(5'000'000);
    values.trim();
    values.trim();
    ASSERT_EQ(values.size(), 5'000'000u);
    for (std::uint32_t value = 0; value < 5'000'000; ++value)
    {
        ASSERT_EQ(values[value], value * 3);
    }
    zub::TrivialVector<std::uint32_t> small;
    small.push_back(7);
    small.trim();
    small.push_back(8);
    EXPECT_EQ(small[0], 7u);
    EXPECT_EQ(small[1], 8u);
}
}
