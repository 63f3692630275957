#include "core/strips_actions.hpp"

#include "core/evaluate.hpp"
#include "core/task_layer.hpp"

#include <algorithm>
#include <bit>
#include <cmath>
#include <limits>

namespace qel::core
{
namespace
{
constexpr int fluent = static_cast<int>(PredicateKind::FLUENT);
constexpr int derived = static_cast<int>(PredicateKind::DERIVED);

/// Whether the condition reads nothing the state decides (static atoms hold
/// by construction and are not tested at run time).
bool reads_no_state(const GroundCondition& condition)
{
    return condition.positive[fluent].empty() && condition.negative[fluent].empty() && condition.positive[derived].empty()
           && condition.negative[derived].empty() && condition.numeric_constraints.empty();
}

bool is_constant(const GroundExpression& expression)
{
    if (expression.kind == Expression::Kind::FUNCTION_TERM)
        return expression.function_kind == FunctionKind::STATIC;
    return std::ranges::all_of(expression.args, is_constant);
}

/// The action's cost when it is the same in every state and the action is
/// applicable wherever its precondition holds; nothing otherwise (the
/// general evaluation then decides, and reports a negative cost).
std::optional<double> fixed_cost(const TaskLayer& layer, const GroundAction& action)
{
    double cost = layer.has_unit_cost() ? 1.0 : 0.0;
    for (const auto& effect : action.effects)
    {
        if (!effect.auxiliary_effect)
            continue;
        if (!is_constant(effect.auxiliary_effect->value))
            return std::nullopt;
        const auto increase = evaluate(layer, effect.auxiliary_effect->value, planning::StateData {});
        if (std::isnan(increase) || (!layer.has_unit_cost() && increase < 0))
            return std::nullopt;
        if (!layer.has_unit_cost())
            cost += increase;
    }
    return cost;
}

bool is_strips(const GroundAction& action)
{
    const auto& precondition = action.precondition;
    if (!precondition.positive[derived].empty() || !precondition.negative[derived].empty() || !precondition.numeric_constraints.empty())
        return false;
    return std::ranges::all_of(action.effects,
                               [](const GroundConditionalEffect& effect) { return reads_no_state(effect.condition) && effect.numeric_effects.empty(); });
}
}

std::optional<StripsActions> StripsActions::compile(const TaskLayer& layer, const std::vector<std::uint32_t>& actions)
{
    StripsActions result;
    std::vector<std::uint32_t> num_needing;
    // Atoms by word, in one mask per word, in word order.
    const auto append_masks = [&](const std::vector<std::uint32_t>& atoms)
    {
        std::vector<std::uint32_t> sorted(atoms);
        std::ranges::sort(sorted);
        std::uint16_t count = 0;
        for (const auto atom : sorted)
        {
            const auto word = atom / 64;
            if (count == 0 || result.m_masks.back().word != word)
            {
                result.m_masks.push_back(WordMask { 0, word });
                ++count;
            }
            result.m_masks.back().mask |= std::uint64_t { 1 } << (atom % 64);
            result.m_num_words = std::max(result.m_num_words, word + 1);
        }
        return count;
    };
    for (const auto number : actions)
    {
        const auto& action = layer.action(number);
        const auto cost = fixed_cost(layer, action);
        if (!cost || !is_strips(action))
            return std::nullopt;
        std::vector<std::uint32_t> deletes;
        std::vector<std::uint32_t> adds;
        for (const auto& effect : action.effects)
        {
            deletes.insert(deletes.end(), effect.remove.begin(), effect.remove.end());
            adds.insert(adds.end(), effect.add.begin(), effect.add.end());
        }
        Action compiled { .action = number, .first = static_cast<std::uint32_t>(result.m_masks.size()), .cost = *cost };
        compiled.num_positive = append_masks(action.precondition.positive[fluent]);
        compiled.num_negative = append_masks(action.precondition.negative[fluent]);
        compiled.num_deletes = append_masks(deletes);
        compiled.num_adds = append_masks(adds);
        result.m_actions.push_back(compiled);
        for (const auto atom : action.precondition.positive[fluent])
        {
            if (atom >= num_needing.size())
                num_needing.resize(atom + 1, 0);
            ++num_needing[atom];
        }
    }

    std::vector<std::uint32_t> watched_atom(result.m_actions.size(), std::numeric_limits<std::uint32_t>::max());
    std::vector<std::uint32_t> num_watchers(num_needing.size(), 0);
    for (std::uint32_t position = 0; position < result.m_actions.size(); ++position)
    {
        const auto& atoms = layer.action(result.m_actions[position].action).precondition.positive[fluent];
        if (atoms.empty())
        {
            result.m_unwatched.push_back(position);
            continue;
        }
        watched_atom[position] = *std::ranges::min_element(atoms, {}, [&](std::uint32_t atom) { return num_needing[atom]; });
        ++num_watchers[watched_atom[position]];
    }
    result.m_watcher_offsets.assign(num_needing.size() + 1, 0);
    for (std::uint32_t atom = 0; atom < num_needing.size(); ++atom)
        result.m_watcher_offsets[atom + 1] = result.m_watcher_offsets[atom] + num_watchers[atom];
    result.m_watchers.resize(result.m_watcher_offsets.back());
    auto next = result.m_watcher_offsets;
    for (std::uint32_t position = 0; position < result.m_actions.size(); ++position)
        if (watched_atom[position] != std::numeric_limits<std::uint32_t>::max())
            result.m_watchers[next[watched_atom[position]]++] = position;
    return result;
}

void StripsActions::applicable_positions(std::span<const std::uint64_t> words, std::vector<std::uint32_t>& positions) const
{
    positions.clear();
    for (const auto position : m_unwatched)
        if (holds(m_actions[position], words))
            positions.push_back(position);
    const auto num_watched_atoms = m_watcher_offsets.size() - 1;
    const auto num_watched_words = std::min<std::size_t>(words.size(), (num_watched_atoms + 63) / 64);
    for (std::size_t word_index = 0; word_index < num_watched_words; ++word_index)
    {
        for (auto word = words[word_index]; word != 0; word &= word - 1)
        {
            const auto atom = word_index * 64 + static_cast<std::size_t>(std::countr_zero(word));
            if (atom >= num_watched_atoms)
                break;
            for (auto watcher = m_watcher_offsets[atom]; watcher != m_watcher_offsets[atom + 1]; ++watcher)
                if (holds(m_actions[m_watchers[watcher]], words))
                    positions.push_back(m_watchers[watcher]);
        }
    }
    // Mostly few actions are applicable at once, where insertion sort beats a general sort.
    if (positions.size() > 32)
    {
        std::ranges::sort(positions);
        return;
    }
    for (std::size_t i = 1; i < positions.size(); ++i)
    {
        const auto position = positions[i];
        auto j = i;
        for (; j > 0 && positions[j - 1] > position; --j)
            positions[j] = positions[j - 1];
        positions[j] = position;
    }
}
}
