#pragma once

#include "datasets/label_members.hpp"
#include "foundation/comparison.hpp"
#include "foundation/errors.hpp"
#include "foundation/trivial_vector.hpp"
#include "graphs/property_store.hpp"
#include "qel/planning/action_view.hpp"
#include "qel/planning/state_view.hpp"

#include <fmt/format.h>

#include <cstdint>
#include <memory>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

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

/// The vertex labels of a graph's store kept as state numbers beside the few
/// state repositories they name (one, for a generated graph), instead of a
/// view with a share of its repository each; a label is made on reading.
/// Positions, and the error for one past `max_index`, are the segmented
/// store's.
template<typename T>
class StateLabelValues
{
public:
    template<typename Construct>
    std::uint64_t append_with_limit(std::uint64_t max_index, Construct&& construct)
    {
        const auto position = size();
        if (position > max_index)
        {
            zub::throw_segmented_vector_index_too_large();
        }
        const StateGraphVertexLabel<T> label = construct();
        const auto slot = repository_slot(label.state.get_state_repository());
        // Room in both rows first: a failed growth leaves them alike. The
        // slots are written out from the first label of another repository.
        const bool keeps_slots = !m_slots.empty() || slot != 0;
        m_states.make_room(position + 1);
        if (keeps_slots)
        {
            m_slots.make_room(position + 1);
            m_slots.resize(position, 0);
            m_slots.push_back(slot);
        }
        m_states.push_back(label.state.get_index());
        return position;
    }

    StateGraphVertexLabel<T> operator[](std::uint64_t position) const noexcept
    {
        const auto slot = m_slots.empty() ? 0 : m_slots[position];
        return StateGraphVertexLabel<T> { .state = StateView<T>(zub::Index<qel::planning::State<T>>(m_states[position]), m_repositories[slot]) };
    }

    std::uint64_t size() const noexcept { return m_states.size(); }

private:
    using Repository = qel::planning::StateRepository<T>;

    /// The number of a repository among those met; a new one is added.
    std::uint32_t repository_slot(const std::shared_ptr<Repository>& repository)
    {
        for (std::uint32_t slot = 0; slot < m_repositories.size(); ++slot)
        {
            if (m_repositories[slot] == repository)
            {
                return slot;
            }
        }
        m_repositories.push_back(repository);
        return static_cast<std::uint32_t>(m_repositories.size() - 1);
    }

    std::vector<std::shared_ptr<Repository>> m_repositories;
    zub::TrivialVector<std::uint32_t> m_states;
    /// Each label's repository number; empty while every label names the
    /// first repository.
    zub::TrivialVector<std::uint32_t> m_slots;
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
struct talvo::graphs::PropertyValues<talvo::datasets::StateGraphVertexLabel<T>>
{
    using type = talvo::datasets::StateLabelValues<T>;
};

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
