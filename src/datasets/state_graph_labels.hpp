#pragma once

#include "datasets/label_members.hpp"
#include "foundation/comparison.hpp"
#include "qel/planning/action_view.hpp"
#include "qel/planning/state_view.hpp"

#include <fmt/format.h>

#include <string>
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

template<typename T>
std::string label_text(const StateGraphVertexLabel<T>& label)
{
    return fmt::format("state={}", label.state.get_index());
}

template<typename T>
std::string label_text(const AnnotatedStateGraphVertexLabel<T>& label)
{
    return fmt::format("state={}\n{}",
                       label.state.get_index(),
                       annotation_text(label.goal_distance, label.is_initial, label.is_goal, label.is_alive, label.is_unsolvable));
}

inline std::string label_text(const StateGraphEdgeLabel& label) { return fmt::format("{}\ncost={}", action_text(label.action), label.cost); }

}

template<typename T>
struct fmt::formatter<talvo::datasets::StateGraphVertexLabel<T>> : talvo::datasets::LabelFormatter<talvo::datasets::StateGraphVertexLabel<T>>
{
};

template<typename T>
struct fmt::formatter<talvo::datasets::AnnotatedStateGraphVertexLabel<T>> : talvo::datasets::LabelFormatter<talvo::datasets::AnnotatedStateGraphVertexLabel<T>>
{
};

template<>
struct fmt::formatter<talvo::datasets::StateGraphEdgeLabel> : talvo::datasets::LabelFormatter<talvo::datasets::StateGraphEdgeLabel>
{
};
