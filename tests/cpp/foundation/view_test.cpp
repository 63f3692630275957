/*
 * Checks how a view, an index paired with its repository, behaves once that repository has been
 * cleared. A view keeps the clear count from when it was made and is stale when the repository's
 * count has moved on. The small repositories here wrap an indexed hash set and count their clears
 * by hand, so a test can make a view, clear, put another record under the same index and look at
 * the error raised.
 */
#include "error_text.hpp"
#include "foundation/comparison.hpp"
#include "foundation/indexed_hash_set.hpp"
#include "foundation/view.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <stdexcept>
#include <tuple>

namespace view_test
{
namespace
{
struct Tag
{
};
}
}

// The specialisation has to come before the first use of a table of Tag and in a namespace that
// encloses zub, which is why view_test is closed and opened again around it.
template<>
struct zub::Data<view_test::Tag> : zub::comparison::Mixin<zub::Data<view_test::Tag>>
{
    zub::Index<view_test::Tag> index;
    std::uint32_t value = 0;

    auto identifying_members() const { return std::tie(value); }
};

namespace view_test
{
namespace
{
using zub::Index;

/// A repository of one table that counts its clears, as the constructor and
/// policy repositories do.
struct Counted
{
    zub::IndexedHashSet<Tag> table;
    std::uint64_t clears = 0;

    std::uint64_t get_index() const noexcept { return 7; }
    std::uint64_t get_clear_count() const noexcept { return clears; }
    template<typename T>
    const zub::IndexedHashSet<T>& get_table() const noexcept
    {
        return table;
    }
    const zub::Data<Tag>& operator[](Index<Tag> index) const { return table[index]; }

    Index<Tag> add(std::uint32_t value)
    {
        zub::Data<Tag> record;
        record.value = value;
        return table.insert(record).first;
    }
    // The emptied table hands out its indices from 0 again, so an index given out earlier can come
    // to name another record; the count tells the two apart.
    void clear()
    {
        table.clear();
        ++clears;
    }
};

/// A repository whose records stay but whose stale views raise an error of
/// its own, as the execution repository does.
struct OwnError : Counted
{
    [[noreturn]] static void throw_stale_view() { throw std::out_of_range("own"); }
    // Counts a clear but keeps the table, so the index still finds its record and only the count
    // makes a view stale.
    void forget() { ++clears; }
};

using CountedView = zub::View<Index<Tag>, Counted>;

constexpr const char* not_found = "Symbol index not found in local repository.";
constexpr const char* cleared = "The view's repository was cleared after the view was made: its index names another record now.";

// The clear count lives in the padding after the index: views stay two words.
static_assert(sizeof(CountedView) == sizeof(const Counted*) + 2 * sizeof(std::uint32_t));
static_assert(CountedView::tracks_clears && !zub::View<Index<Tag>, zub::IndexedHashSet<Tag>>::tracks_clears);

TEST(View, AViewOfARepositoryNotClearedSinceReadsItsRecord)
{
    Counted repository;
    // Clears once first, so that the view is made at count 1: a view is current when the counts
    // are equal, not when nothing was ever cleared.
    repository.clear();
    const CountedView view(repository, repository.add(4));
    EXPECT_FALSE(view.is_stale());
    EXPECT_EQ(view.get_data().value, 4u);
    EXPECT_EQ(view.get_index().value, 0u);
    EXPECT_EQ(message_of([&] { view.refuse_reassigned_index(); }), "no error");
}

TEST(View, AStaleViewFailsItsLookUpUntilAnotherRecordTakesItsIndex)
{
    Counted repository;
    const CountedView view(repository, repository.add(4));
    repository.clear();
    EXPECT_TRUE(view.is_stale());
    EXPECT_EQ(message_of<std::out_of_range>([&] { view.get_data(); }), not_found);
    EXPECT_EQ(message_of<std::out_of_range>([&] { view.get_index(); }), not_found);
    EXPECT_EQ(message_of([&] { view.refuse_reassigned_index(); }), "no error");
    // The new record takes index 0, the one the old view holds. A look-up would now find value 5,
    // which the view was not made for, so the error changes from a missing index to a reassigned
    // one.
    repository.add(5);
    for (const auto& use : { +[](const CountedView& v) { v.get_data(); }, +[](const CountedView& v) { v.get_index(); }, +[](const CountedView& v) { v.refuse_reassigned_index(); } })
        EXPECT_EQ(message_of<std::out_of_range>([&] { use(view); }), cleared);
    // A copy stays as stale as its source; a view made now is current.
    const CountedView copy = view;
    EXPECT_TRUE(copy.is_stale());
    EXPECT_EQ(CountedView(repository, view.index).get_data().value, 5u);
}

TEST(View, AHeldViewNamesItsHolderWhenStale)
{
    Counted repository;
    const CountedView view(repository, repository.add(4));
    EXPECT_EQ(message_of([&] { view.require_current_held("The holder's view"); }), "no error");
    repository.clear();
    EXPECT_EQ(message_of<std::out_of_range>([&] { view.require_current_held("The holder's view"); }), "The holder's view was made before its repository was last cleared.");
}

TEST(View, ARepositoryThatKeepsItsRecordsRaisesItsOwnStaleViewError)
{
    OwnError repository;
    const zub::View<Index<Tag>, OwnError> view(repository, repository.add(4));
    repository.forget();
    EXPECT_EQ(message_of<std::out_of_range>([&] { view.get_data(); }), "own");
    EXPECT_EQ(message_of<std::out_of_range>([&] { view.refuse_reassigned_index(); }), "own");
}

TEST(View, TheClearCountThatViewsKeepNeverComesRound)
{
    // A view has 32 bits for the count. From 4294967294 one more clear is allowed, which brings
    // the count to 4294967295; going further could wrap round to a count that an old view still
    // holds.
    constexpr std::uint64_t last = std::numeric_limits<std::uint32_t>::max();
    EXPECT_EQ(message_of([] { zub::require_clear_count_left(last - 1); }), "no error");
    for (const std::uint64_t count : { last, last + 1 })
        EXPECT_EQ(message_of<std::length_error>([count] { zub::require_clear_count_left(count); }), "The repository cannot be cleared more than 4294967295 times.");
}
}
}
