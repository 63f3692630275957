// When a loop that checks a time limit reads the clock: once per 16 checks
// while 16 checks take under a millisecond, at every check otherwise. The
// checks here come at made-up times, so that each case is exact.

#include "foundation/clock_pace.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

namespace clock_pace_test
{
namespace
{
using namespace std::chrono_literals;
using zub::ClockPace;

/// `count` checks, each `step` after the one before.
struct Run
{
    int count;
    ClockPace::Clock::duration step;
};

struct Case
{
    std::string name;
    std::vector<Run> runs;
    /// The checks, numbered from 1, at which the clock is read.
    std::vector<int> reads;
};

std::vector<int> reads_of(const std::vector<Run>& runs)
{
    const auto start = ClockPace::Clock::time_point {} + 1h;
    ClockPace pace(start);
    auto now = start;
    std::vector<int> reads;
    int check = 0;
    for (const auto& run : runs)
    {
        for (int i = 0; i < run.count; ++i)
        {
            now += run.step;
            ++check;
            if (pace.is_due())
            {
                pace.read_at(now);
                reads.push_back(check);
            }
        }
    }
    return reads;
}

class ClockPaceReads : public testing::TestWithParam<Case>
{
};

TEST_P(ClockPaceReads, AtTheChecksThatThePaceOfTheLastOnesAllows) { EXPECT_EQ(reads_of(GetParam().runs), GetParam().reads); }

INSTANTIATE_TEST_SUITE_P(
    Paces,
    ClockPaceReads,
    testing::Values(
        // 16 checks within a millisecond: the first check, then every 16th.
        Case { "MicrosecondChecks", { { 50, 10us } }, { 1, 17, 33, 49 } },
        Case { "ChecksJustUnderTheQuickPace", { { 20, 62us } }, { 1, 17 } },
        // 16 checks of 62.5 us take a millisecond: not under it.
        Case { "ChecksAtTheQuickPace", { { 4, 62500ns } }, { 1, 2, 3, 4 } },
        Case { "SlowChecks", { { 4, 100us } }, { 1, 2, 3, 4 } },
        // The slow checks after a fast start are first read 16 checks on, then at each.
        Case { "FastThenSlow", { { 17, 10us }, { 20, 1ms } }, { 1, 17, 33, 34, 35, 36, 37 } },
        Case { "SlowThenFast", { { 3, 1ms }, { 20, 10us } }, { 1, 2, 3, 4, 20 } },
        // The first check's pace is measured from the start: a slow start reads again at once.
        Case { "SlowFirstCheck", { { 1, 5ms }, { 20, 10us } }, { 1, 2, 18 } }),
    [](const testing::TestParamInfo<Case>& info) { return info.param.name; });
}
}
