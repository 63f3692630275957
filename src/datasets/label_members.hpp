#pragma once

// The member types through which labels compare and hash: labels order
// doubles totally (every NaN alike, after every number) and name states and
// actions by their identities.

#include "foundation/comparison.hpp"
#include "foundation/hash.hpp"
#include "foundation/index.hpp"

#include <fmt/format.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <tuple>

namespace talvo::datasets
{

/// A double as labels see it: both zeros are equal, two NaNs are equal, and
/// every number orders before NaN.
struct LabelDouble
{
    double value;

    friend bool operator==(LabelDouble lhs, LabelDouble rhs)
    {
        const bool lhs_nan = std::isnan(lhs.value);
        const bool rhs_nan = std::isnan(rhs.value);
        return lhs_nan || rhs_nan ? lhs_nan && rhs_nan : lhs.value == rhs.value;
    }

    friend bool operator<(LabelDouble lhs, LabelDouble rhs)
    {
        if (std::isnan(lhs.value))
        {
            return false;
        }
        return std::isnan(rhs.value) || lhs.value < rhs.value;
    }
};

/// The lines that the annotated labels add after naming their state.
inline std::string annotation_text(double goal_distance, bool is_initial, bool is_goal, bool is_alive, bool is_unsolvable)
{
    return fmt::format("goal_distance={}\ninitial={}\ngoal={}\nalive={}\nunsolvable={}", goal_distance, is_initial, is_goal, is_alive, is_unsolvable);
}

/// Formats a label as its `label_text`; width, fill and alignment apply to
/// the text as a whole, as it does to a string.
template<typename L>
struct LabelFormatter : fmt::formatter<fmt::string_view>
{
    auto format(const L& label, fmt::format_context& context) const { return fmt::formatter<fmt::string_view>::format(label_text(label), context); }
};

/// Tag of the 32-bit numbers that hash as a one-member record (state, relation
/// and row indices of the labels).
struct LabelIndexTag
{
};
using LabelIndex = zub::Index<LabelIndexTag>;

/// The identity of a planning state: its index and its repository's number.
struct StateIdentity : zub::comparison::Mixin<StateIdentity>
{
    LabelIndex state;
    std::uint32_t repository;

    auto identifying_members() const { return std::tie(state, repository); }
};

/// The identity of an action binding: its relation and its row of objects.
struct ActionIdentity : zub::comparison::Mixin<ActionIdentity>
{
    LabelIndex relation;
    LabelIndex row;

    auto identifying_members() const { return std::tie(relation, row); }
};

}

/// Hashes as the plain double, which already makes all zeros and all NaNs alike.
template<>
struct zub::Hash<talvo::datasets::LabelDouble>
{
    std::uint64_t operator()(talvo::datasets::LabelDouble number) const noexcept { return zub::Hash<double> {}(number.value); }
};
