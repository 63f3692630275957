/*
 * Tests a time budget measured from construction: when it counts as used up, which budgets mean no
 * limit, and how elapsed time is reported.
 */
#include "foundation/deadline.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <thread>

namespace deadline_test
{
namespace
{
using namespace std::chrono_literals;
using zub::Deadline;

TEST(Deadline, PassesOnlyOnceItsBudgetIsUsedUp)
{
    EXPECT_FALSE(Deadline(std::nullopt).has_passed());
    EXPECT_FALSE(Deadline(1h).has_passed());
    // A budget of zero or less has passed from the start.
    EXPECT_TRUE(Deadline(0ns).has_passed());
    EXPECT_TRUE(Deadline(-1s).has_passed());
    // sleep_for blocks for at least the time given, so the budget is surely spent.
    const Deadline deadline(1ms);
    std::this_thread::sleep_for(2ms);
    EXPECT_TRUE(deadline.has_passed());
}

TEST(Deadline, BudgetBeyondTheClocksRangeIsNoLimit)
{
    // Adding such a budget to the current time could overflow the clock's count and look like a
    // moment long past.
    EXPECT_FALSE(Deadline(std::chrono::nanoseconds::max()).has_passed());
    EXPECT_FALSE(Deadline(std::chrono::nanoseconds::max() - 1ns).has_passed());
}

TEST(Deadline, ElapsedCountsFromItsStart)
{
    const auto before = Deadline::Clock::now();
    const Deadline deadline(std::nullopt);
    std::this_thread::sleep_for(2ms);
    const auto elapsed = deadline.elapsed();
    EXPECT_GE(elapsed, 2ms);
    // The outer interval starts earlier and ends later, so it bounds elapsed from above.
    EXPECT_LE(elapsed, Deadline::Clock::now() - before);
}
}
}
