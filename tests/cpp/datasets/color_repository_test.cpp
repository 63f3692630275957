/*
 * Tests how colour signatures, which are sequences of 32-bit words, and initial colour records are
 * interned into dense indices. A repository gives equal input the same colour and new input the
 * next free one, also when threads insert at once. A child repository looks in its parent first
 * and numbers its own colours after the parent's. The last test works directly on the table type
 * beneath and checks what clearing it resets.
 */
#include "datasets/color_repository.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <numeric>
#include <set>
#include <thread>
#include <vector>

namespace color_repository_test
{
namespace
{
using talvo::datasets::AtomColorRecord;
using talvo::datasets::AtomRole;
using talvo::datasets::ColorRepository;
using Words = std::vector<std::uint32_t>;

/// Signatures of varied lengths, some sharing prefixes, one longer than the
/// arena's first chunks.
std::vector<Words> signatures(std::uint32_t count)
{
    std::vector<Words> result;
    for (std::uint32_t i = 0; i < count; ++i)
    {
        // The length encodes i % 7 and the first word i / 7, so no two signatures are equal; the
        // concurrent test counts on that. For example, i = 8 gives { 1, 8, 8 } and i = 7 gives { 1
        // }.
        Words words(1 + 2 * (i % 7), i);
        words[0] = i / 7;
        result.push_back(std::move(words));
    }
    result.push_back(Words(100000, 42));
    return result;
}
}

TEST(ColorRepository, NewRepositoryIsEmptyAndItsOwnRoot)
{
    ColorRepository repository(nullptr, 7);
    EXPECT_EQ(repository.get_num_colors(), 0U);
    EXPECT_EQ(repository.get_identity(), 7U);
    EXPECT_EQ(repository.get_parent(), nullptr);
    EXPECT_EQ(repository.get_root(), &repository);
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(&repository) % 128, 0U);
    EXPECT_EQ(repository.colors().base(), 0U);
}

TEST(ColorRepository, InitialColorsAreInternedByRecord)
{
    ColorRepository repository(nullptr, 0);
    const auto on = repository.get_or_create_atom_color(AtomColorRecord { .role = AtomRole::STATE, .predicate = 3, .arity = 2 });
    // Differs from the record above in its role alone, which is enough for a colour of its own.
    const auto goal_on = repository.get_or_create_atom_color(AtomColorRecord { .role = AtomRole::POSITIVE_GOAL, .predicate = 3, .arity = 2 });
    const auto object = repository.get_or_create_object_color({});
    EXPECT_EQ(std::set<std::uint32_t>({ on, goal_on, object }).size(), 3U);
    EXPECT_EQ(repository.get_or_create_atom_color(AtomColorRecord { .role = AtomRole::STATE, .predicate = 3, .arity = 2 }), on);
    EXPECT_EQ(repository.get_or_create_object_color({}), object);
    // The two repeated requests added nothing. Atom and object colours share one numbering, though
    // their records are listed separately.
    EXPECT_EQ(repository.get_num_colors(), 3U);
    EXPECT_EQ(repository.atom_records().size(), 2U);
    EXPECT_EQ(repository.object_records().size(), 1U);
    // An initial colour is never mistaken for a refined one with the same words.
    const Words refined { ColorRepository::atom_record_tag, 0, 0 };
    // Colours 0 to 2 are taken, so 3 shows that a new colour was made.
    EXPECT_EQ(repository.get_or_create_color(refined), 3U);
}

TEST(ColorRepository, ConcurrentInsertsGiveEachSignatureOneDenseColor)
{
    const auto words = signatures(2000);
    ColorRepository repository(nullptr, 0);
    constexpr int thread_count = 8;
    // Each thread writes only its own row, so the rows need no lock.
    std::vector<std::vector<std::uint32_t>> seen(thread_count, std::vector<std::uint32_t>(words.size()));
    std::atomic<int> ready { 0 };
    std::vector<std::thread> threads;
    for (int t = 0; t < thread_count; ++t)
    {
        threads.emplace_back(
            [&, t]
            {
                ++ready;
                // Spins until all threads have started, so that their insertions really overlap.
                while (ready < thread_count)
                {
                }
                // Every thread walks the signatures from its own start, half of them backwards.
                const auto n = words.size();
                for (std::size_t k = 0; k < n; ++k)
                {
                    // The offset moves each start by 257, and k < n keeps the backward index from
                    // going below zero. With n = 2001, thread 1 starts at (2000 + 257) % 2001 =
                    // 256 and thread 2 at 514.
                    const auto i = (t % 2 == 0 ? k + 257 * t : n - 1 - k + 257 * t) % n;
                    seen[t][i] = repository.get_or_create_color(words[i]);
                    // A colour that a thread has seen is readable without a lock.
                    const auto record = repository.colors()[seen[t][i]];
                    // A failed ASSERT returns from the lambda only, so that thread ends early and
                    // can still be joined.
                    ASSERT_TRUE(std::ranges::equal(record.span(), words[i]));
                }
            });
    }
    // Joining makes the threads' writes to seen visible here, so the comparisons below must come
    // after it.
    for (auto& thread : threads)
    {
        thread.join();
    }
    for (int t = 1; t < thread_count; ++t)
    {
        EXPECT_EQ(seen[t], seen[0]);
    }
    // Sorted colours equal to 0 .. n-1 prove that there is no gap and that no two signatures share
    // a colour.
    auto colors = seen[0];
    std::ranges::sort(colors);
    std::vector<std::uint32_t> dense(words.size());
    std::iota(dense.begin(), dense.end(), 0U);
    EXPECT_EQ(colors, dense);
    EXPECT_EQ(repository.get_num_colors(), words.size());
}

TEST(ColorRepository, ChildContinuesItsParentsNumberingAndSeesItsColors)
{
    ColorRepository parent(nullptr, 0);
    const Words a { 1 }, b { 2 }, c { 3 };
    const auto color_a = parent.get_or_create_color(a);
    parent.get_or_create_color(b);
    // The child is made once the parent holds two colours, which fixes its base at 2.
    ColorRepository child(nullptr, 1, &parent);
    EXPECT_EQ(child.get_root(), &parent);
    EXPECT_EQ(child.colors().base(), 2U);
    EXPECT_EQ(child.get_or_create_color(a), color_a);
    // The first colour of its own is base 2 plus local position 0. The counts below cover each
    // repository's own colours, without the parent's.
    EXPECT_EQ(child.get_or_create_color(c), 2U);
    EXPECT_EQ(child.get_num_colors(), 1U);
    EXPECT_EQ(parent.get_num_colors(), 2U);
}

TEST(ConcurrentIndexedHashSet, ClearForgetsRecordsAndKeepsStorage)
{
    talvo::datasets::ColorRepository::ColorTable table;
    const Words a { 1, 2, 3 }, b { 4 };
    table.get_or_create(a);
    table.get_or_create(b);
    table.clear();
    EXPECT_EQ(table.size(), 0U);
    EXPECT_FALSE(table.find(a).has_value());
    // Numbering restarts in the new insertion order: b had index 1 before the clear and now gets
    // 0, so an index from before a clear must not be used after it.
    EXPECT_EQ(table.get_or_create(b), 0U);
    EXPECT_EQ(table.get_or_create(a), 1U);
    // One segment serves both fills, so the clear kept its storage and refilling took no more.
    EXPECT_EQ(table.layout().arena.segments().size(), 1U);
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(table[0].words) % 8, 0U);
}
}
