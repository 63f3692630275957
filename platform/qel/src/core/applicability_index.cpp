#include "core/applicability_index.hpp"

#include "core/evaluate.hpp"
#include "core/task_layer.hpp"

#include <algorithm>
#include <bit>

namespace qel::core
{
namespace
{
const std::vector<std::uint32_t>& positive_fluent_atoms(const GroundAction& action) { return action.precondition.positive[static_cast<int>(PredicateKind::FLUENT)]; }
}

ApplicabilityIndex::ApplicabilityIndex(const TaskLayer& layer, const std::vector<std::uint32_t>& actions) : m_actions(actions)
{
    std::vector<std::uint32_t> num_needing;
    for (const auto action : m_actions)
        for (const auto atom : positive_fluent_atoms(layer.action(action)))
        {
            if (atom >= num_needing.size())
                num_needing.resize(atom + 1, 0);
            ++num_needing[atom];
        }
    m_watchers.resize(num_needing.size());
    for (std::uint32_t position = 0; position < m_actions.size(); ++position)
    {
        const auto& atoms = positive_fluent_atoms(layer.action(m_actions[position]));
        if (atoms.empty())
        {
            m_unwatched.push_back(position);
            continue;
        }
        const auto rarest = *std::ranges::min_element(atoms, {}, [&](std::uint32_t atom) { return num_needing[atom]; });
        m_watchers[rarest].push_back(position);
    }
}

std::vector<std::uint32_t> ApplicabilityIndex::applicable_actions(const TaskLayer& layer, const planning::StateData& state) const
{
    // Every action has at most one watched atom, so the candidates are
    // distinct. The buffer is reused by every call of the thread.
    thread_local std::vector<std::uint32_t> candidates;
    candidates.assign(m_unwatched.begin(), m_unwatched.end());
    const auto& words = state.fluent_atoms.get_words();
    const auto num_words = std::min<std::size_t>(words.size(), (m_watchers.size() + 63) / 64);
    for (std::size_t word_index = 0; word_index < num_words; ++word_index)
    {
        for (auto word = words[word_index]; word != 0; word &= word - 1)
        {
            const auto atom = word_index * 64 + static_cast<std::size_t>(std::countr_zero(word));
            if (atom >= m_watchers.size())
                break;
            const auto& watchers = m_watchers[atom];
            candidates.insert(candidates.end(), watchers.begin(), watchers.end());
        }
    }
    std::ranges::sort(candidates);
    std::vector<std::uint32_t> result;
    result.reserve(candidates.size());
    for (const auto position : candidates)
    {
        const auto action = m_actions[position];
        if (is_applicable(layer, layer.action(action), state))
            result.push_back(action);
    }
    return result;
}
}
