#include "kr/ps/abstract_rule.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace abstract_rule_test
{
using namespace talvo::kr::ps::dl;

namespace
{
std::vector<std::uint32_t> targets_of(const AbstractRule& rule, std::uint32_t source)
{
    std::vector<std::uint32_t> targets;
    rule.for_each_target(source, [&](std::uint32_t target) { targets.push_back(target); });
    return targets;
}

/// Feature 0 free, 1 unchanged, 2 increased, 3 decreased.
AbstractRule mixed_rule()
{
    AbstractRule rule(4);
    rule.restrict(1, kept);
    rule.restrict(2, target_set);
    rule.restrict(3, decreased);
    return rule;
}
}

TEST(AbstractRule, FreeUnchangedIncreasedAndDecreasedFeatures)
{
    const auto rule = mixed_rule();
    // From all set: the free and the decreased feature take either value, the others end set.
    EXPECT_EQ(targets_of(rule, 0b1111), (std::vector<std::uint32_t> { 0b0110, 0b0111, 0b1110, 0b1111 }));
    // Unchanged keeps an unset feature unset; increased sets it.
    EXPECT_EQ(targets_of(rule, 0b1000), (std::vector<std::uint32_t> { 0b0100, 0b0101, 0b1100, 0b1101 }));
    // A decrease needs a positive source.
    EXPECT_TRUE(targets_of(rule, 0b0111).empty());
    // Free 4 pairs, unchanged 2, increased 2, decreased 2.
    EXPECT_EQ(rule.count_transitions(1000), 32U);
    std::uint64_t total = 0;
    for (std::uint32_t source = 0; source < 16; ++source)
    {
        total += targets_of(rule, source).size();
    }
    EXPECT_EQ(total, 32U);
}

TEST(AbstractRule, ConditionsAndContradictions)
{
    AbstractRule rule(2);
    rule.restrict(0, source_unset);
    rule.restrict(0, target_set);
    EXPECT_EQ(targets_of(rule, 0b00), (std::vector<std::uint32_t> { 0b01, 0b11 }));
    EXPECT_TRUE(targets_of(rule, 0b01).empty());
    rule.restrict(1, target_unset);
    rule.restrict(1, target_set);
    EXPECT_EQ(rule.count_transitions(1000), 0U);
    EXPECT_TRUE(targets_of(rule, 0b00).empty());
}

TEST(AbstractRule, CountsSaturateAboveTheLimit)
{
    const AbstractRule free(20);
    EXPECT_EQ(free.count_transitions(std::uint64_t { 1 } << 24), (std::uint64_t { 1 } << 24) + 1);
    EXPECT_EQ(AbstractRule(0).count_transitions(5), 1U);
    EXPECT_EQ(targets_of(AbstractRule(0), 0), (std::vector<std::uint32_t> { 0 }));
}
}
