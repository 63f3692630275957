// When a loop of steps reads the clock for a stop poll: once per as many
// steps as took a millisecond between the last two reads, at most twice as
// many as then and at most 256. The steps here come at made-up times, so
// that each case is exact.

#include "foundation/step_pace.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <numeric>
#include <string>
#include <vector>

namespace step_pace_test
{
namespace
{
using namespace std::chrono_literals;
using zub::StepPace;

/// `count` steps, each `step` after the one before.
struct Run
{
    int count;
    StepPace::Clock::duration step;
};

struct Case
{
    std::string name;
    std::vector<Run> runs;
    /// The steps, numbered from 1, at which the clock is read.
    std::vector<int> reads;
};

/// The reads of a loop that counts its steps one at a time.
std::vector<int> reads_of(const std::vector<Run>& runs)
{
    const auto start = StepPace::Clock::time_point {} + 1h;
    StepPace pace(start);
    auto now = start;
    std::vector<int> reads;
    int step = 0;
    for (const auto& run : runs)
    {
        for (int i = 0; i < run.count; ++i)
        {
            now += run.step;
            ++step;
            if (pace.is_due_after(1))
            {
                pace.read_at(now);
                reads.push_back(step);
            }
        }
    }
    return reads;
}

/// The steps between consecutive reads, from the start.
std::vector<int> gaps(std::vector<int> reads)
{
    std::adjacent_difference(reads.begin(), reads.end(), reads.begin());
    return reads;
}

class StepPaceReads : public testing::TestWithParam<Case>
{
};

TEST_P(StepPaceReads, AtTheStepsThatThePaceOfTheLastOnesAllows) { EXPECT_EQ(gaps(reads_of(GetParam().runs)), GetParam().reads); }

INSTANTIATE_TEST_SUITE_P(
    Paces,
    StepPaceReads,
    testing::Values(
        // Quick steps: the pace doubles up to 256 and stays there.
        Case { "MicrosecondSteps", { { 1535, 1us } }, { 1, 2, 4, 8, 16, 32, 64, 128, 256, 256, 256, 256, 256 } },
        // Steps of 250 us: four per millisecond.
        Case { "SlowSteps", { { 12, 250us } }, { 1, 2, 4, 4 } },
        // Steps of a millisecond or more: a read at each.
        Case { "VerySlowSteps", { { 4, 3ms } }, { 1, 1, 1, 1 } },
        // Steps that become a thousand times slower: the read due 256 steps on comes after 256 slow
        // ones, and the pace falls to one step there.
        Case { "QuickThenSlow", { { 511, 1us }, { 260, 1ms } }, { 1, 2, 4, 8, 16, 32, 64, 128, 256, 256, 1, 1, 1, 1 } },
        // Slow steps then quick ones: the pace doubles again from one.
        Case { "SlowThenQuick", { { 2, 2ms }, { 14, 1us } }, { 1, 1, 1, 2, 4 } },
        // Steps that take no time on the clock count as quick.
        Case { "StepsOfNoTime", { { 7, 0us } }, { 1, 2, 4 } }),
    [](const testing::TestParamInfo<Case>& info) { return info.param.name; });

TEST(StepPace, ALoopMayCountSeveralStepsUpToTheRead)
{
    const auto start = StepPace::Clock::time_point {} + 1h;
    StepPace pace(start);
    EXPECT_EQ(pace.steps_before_read(), 1U);
    EXPECT_TRUE(pace.is_due_after(1));
    pace.read_at(start + 1us);
    EXPECT_EQ(pace.steps_before_read(), 2U);
    EXPECT_FALSE(pace.is_due_after(1));
    EXPECT_EQ(pace.steps_before_read(), 1U);
    EXPECT_TRUE(pace.is_due_after(1));
    // Two steps of 400 us: two and a half fit in a millisecond.
    pace.read_at(start + 1us + 800us);
    EXPECT_EQ(pace.steps_before_read(), 2U);
    EXPECT_TRUE(pace.is_due_after(2));
}
}
}
