#pragma once

#include "core/task_layer.hpp"

#include <array>
#include <functional>
#include <span>
#include <vector>

namespace qel::core
{
inline constexpr std::uint32_t unbound = 0xFFFFFFFF;

/// Which ground atoms count as true while matching, per predicate kind.
/// Negative literals of a kind are only tested where the set is exact (not
/// under the delete relaxation).
struct Truth
{
    std::array<const planning::Bitset*, 3> atoms {};
    std::array<bool, 3> check_negative { true, true, true };

    bool holds(PredicateKind kind, std::uint32_t atom) const { return atoms[static_cast<int>(kind)]->test(atom); }
};

/// Calls `visit` with every assignment of objects to the `num_variables`
/// variables that extends `binding` (unbound entries are `unbound`) and makes
/// every literal true. Positive literals drive the search: each binds its
/// variables from the true atoms of its predicate.
void for_each_binding(const TaskLayer& layer,
                      std::uint32_t num_variables,
                      std::span<const LiteralSchema> literals,
                      std::vector<std::uint32_t> binding,
                      const Truth& truth,
                      const std::function<void(const std::vector<std::uint32_t>&)>& visit);
}
