#pragma once

#include "datasets/label_members.hpp"
#include "foundation/comparison.hpp"
#include "qel/planning/action_view.hpp"
#include "qel/planning/state_view.hpp"

#include <fmt/format.h>

#include <tuple>
#include <utility>

namespace talvo::datasets
{

template<typename T>
using StateView = qel::planning::StateView<T>;
using ActionView = qel::planning::ActionView;

template<typename T>
StateIdentity state_identity(const StateView<T>& state)
{
    const auto [index, repository] = state.identifying_members();
    return StateIdentity { .state = LabelIndex(index), .repository = repository };
}

/// The relation and row of an action binding; its repository takes no part.
inline ActionIdentity action_identity(const ActionView& action)
{
    const auto binding = action.get_index();
    return ActionIdentity { .relation = LabelIndex(binding.get_relation()), .row = LabelIndex(binding.get_row()) };
}

/// The vertex of a state graph: one reached state.
template<typename T>
struct StateGraphVertexLabel : zub::comparison::Mixin<StateGraphVertexLabel<T>>
{
    StateView<T> state;

    auto identifying_members() const { return std::make_tuple(state_identity(state)); }
};

/// A state with its goal distance and flags.
template<typename T>
struct AnnotatedStateGraphVertexLabel : zub::comparison::Mixin<AnnotatedStateGraphVertexLabel<T>>
{
    StateView<T> state;
    double goal_distance;
    bool is_initial;
    bool is_goal;
    bool is_alive;
    bool is_unsolvable;

    auto identifying_members() const
    {
        return std::make_tuple(state_identity(state),
                               LabelDouble { goal_distance }, is_initial, is_goal, is_alive, is_unsolvable);
    }
};

/// The edge of a state graph: the applied action and its cost.
struct StateGraphEdgeLabel : zub::comparison::Mixin<StateGraphEdgeLabel>
{
    ActionView action;
    double cost;

    auto identifying_members() const { return std::make_tuple(action_identity(action), LabelDouble { cost }); }
};

/// The plan-style text of an action.
std::string action_text(const ActionView& action);

}

template<typename T>
struct fmt::formatter<talvo::datasets::StateGraphVertexLabel<T>> : fmt::formatter<fmt::string_view>
{
    auto format(const talvo::datasets::StateGraphVertexLabel<T>& label, fmt::format_context& context) const
    {
        return fmt::formatter<fmt::string_view>::format(fmt::format("state={}", label.state.get_index()), context);
    }
};

template<typename T>
struct fmt::formatter<talvo::datasets::AnnotatedStateGraphVertexLabel<T>> : fmt::formatter<fmt::string_view>
{
    auto format(const talvo::datasets::AnnotatedStateGraphVertexLabel<T>& label, fmt::format_context& context) const
    {
        return fmt::formatter<fmt::string_view>::format(fmt::format("state={}\ngoal_distance={}\ninitial={}\ngoal={}\nalive={}\nunsolvable={}",
                                                                    label.state.get_index(),
                                                                    label.goal_distance,
                                                                    label.is_initial,
                                                                    label.is_goal,
                                                                    label.is_alive,
                                                                    label.is_unsolvable),
                                                        context);
    }
};

template<>
struct fmt::formatter<talvo::datasets::StateGraphEdgeLabel> : fmt::formatter<fmt::string_view>
{
    auto format(const talvo::datasets::StateGraphEdgeLabel& label, fmt::format_context& context) const
    {
        return fmt::formatter<fmt::string_view>::format(fmt::format("{}\ncost={}", talvo::datasets::action_text(label.action), label.cost), context);
    }
};
