#pragma once

// The qualitative abstraction of policy rules that the structural
// termination tests reason over: an abstract state gives each of k features
// one bit (a boolean's truth, whether a numerical is positive), and a rule
// allows, per feature, a set of (source bit, target bit) pairs. Its abstract
// transitions are the pairs of states whose every feature pair is allowed.

#include <bit>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace talvo::kr::ps::dl
{

/// A set of (source bit, target bit) pairs of one feature: bit 2 * source +
/// target.
using ValuePairs = std::uint8_t;

constexpr ValuePairs value_pair(bool source, bool target) noexcept { return static_cast<ValuePairs>(1U << (2U * source + target)); }

inline constexpr ValuePairs any_pairs = 0b1111;
/// Conditions: true or positive (`positive`, `greater_zero`); false or zero
/// (`negative`, `equal_zero`).
inline constexpr ValuePairs source_set = value_pair(true, false) | value_pair(true, true);
inline constexpr ValuePairs source_unset = value_pair(false, false) | value_pair(false, true);
/// Effects: `positive` and `increases` end true or positive, `negative` ends
/// false, `unchanged` keeps the bit, `decreases` needs a positive source and
/// ends zero or positive.
inline constexpr ValuePairs target_set = value_pair(false, true) | value_pair(true, true);
inline constexpr ValuePairs target_unset = value_pair(false, false) | value_pair(true, false);
inline constexpr ValuePairs kept = value_pair(false, false) | value_pair(true, true);
inline constexpr ValuePairs decreased = source_set;

/// The abstract transitions of one rule over `num_features` features (at
/// most 32); every feature starts free and each condition or effect narrows
/// its pairs.
class AbstractRule
{
public:
    explicit AbstractRule(std::size_t num_features) : m_pairs(num_features, any_pairs) {}

    void restrict(std::size_t feature, ValuePairs pairs) { m_pairs[feature] &= pairs; }

    ValuePairs get_pairs(std::size_t feature) const { return m_pairs[feature]; }

    /// The number of transitions over all 2^k sources, or `limit` + 1 when
    /// there are more than `limit`.
    std::uint64_t count_transitions(std::uint64_t limit) const noexcept
    {
        std::uint64_t count = 1;
        for (const auto pairs : m_pairs)
        {
            count *= static_cast<std::uint64_t>(std::popcount(pairs));
            if (count > limit)
            {
                return limit + 1;
            }
        }
        return count;
    }

    /// Calls `visit(target)` for every state the rule leads to from `source`,
    /// in ascending order.
    template<typename Visit>
    void for_each_target(std::uint32_t source, Visit&& visit) const
    {
        std::uint32_t fixed = 0;
        std::uint32_t free = 0;
        for (std::size_t feature = 0; feature < m_pairs.size(); ++feature)
        {
            const bool bit = ((source >> feature) & 1U) != 0;
            const bool to_unset = (m_pairs[feature] & value_pair(bit, false)) != 0;
            const bool to_set = (m_pairs[feature] & value_pair(bit, true)) != 0;
            if (!to_unset && !to_set)
            {
                return;
            }
            if (to_unset && to_set)
            {
                free |= 1U << feature;
            }
            else if (to_set)
            {
                fixed |= 1U << feature;
            }
        }
        // The subsets of `free`, ascending.
        std::uint32_t subset = 0;
        do
        {
            visit(fixed | subset);
            subset = (subset - free) & free;
        } while (subset != 0);
    }

private:
    std::vector<ValuePairs> m_pairs;
};

}
