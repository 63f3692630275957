/*
 * Compiles ground actions into runs of tests and masks in arrays that all of them share, each
 * action or conditional effect naming its runs by a first index and counts. Literals settled by
 * the precondition or by reachability are dropped on the way, and an effect with nothing left to
 * test merges into the unconditional masks. What tests and masks cannot express marks the action
 * as general. The word and value bounds grow with each call, so they are final only after the last
 * action is added.
 */
#include "core/flat_actions.hpp"

#include "core/evaluate.hpp"
#include "core/task_layer.hpp"

#include <algorithm>
#include <cmath>
#include <optional>

namespace qel::core
{
namespace
{
constexpr int fluent = static_cast<int>(PredicateKind::FLUENT);
constexpr int derived = static_cast<int>(PredicateKind::DERIVED);

bool contains(const std::vector<std::uint32_t>& atoms, std::uint32_t atom) { return std::ranges::find(atoms, atom) != atoms.end(); }

/// The increase of the total cost by an effect whose condition reads no state
/// and whose value is a constant; nothing where the general evaluation must
/// decide (the value is undefined, or a negative cost is reported at
/// application).
std::optional<double> fixed_increase(const TaskLayer& layer, const GroundConditionalEffect& effect)
{
    // The whole condition is judged, before the precondition simplifies it: a fluent literal that
    // the precondition already decides still gives nothing here, and the action becomes general.
    if (!reads_no_state(effect.condition) || !is_constant(effect.auxiliary_effect->value))
        return std::nullopt;
    // An empty state will do, since the value reads no fluent term.
    const auto increase = evaluate(layer, effect.auxiliary_effect->value, planning::StateData {});
    // Under unit cost a negative constant is accepted, because application does not report it in
    // that mode either.
    if (std::isnan(increase) || (!layer.has_unit_cost() && increase < 0))
        return std::nullopt;
    // The 1 of unit cost is already in the action's cost, so the effect adds nothing to it.
    return layer.has_unit_cost() ? 0.0 : increase;
}

/// The literals of one kind of an effect's condition that are left to test
/// where the precondition holds; false where the precondition or
/// reachability rules the effect out.
bool effect_literals(const GroundCondition& precondition,
                     const GroundCondition& condition,
                     int kind,
                     const planning::Bitset* reachable,
                     std::vector<AtomLiteral>& literals)
{
    // With a precondition of p and not q, the condition "p and r" leaves only r to test, while a
    // condition that needs q rules the effect out. On false the list may be partly filled and must
    // not be used.
    literals.clear();
    for (const auto atom : condition.positive[kind])
    {
        if (contains(precondition.negative[kind], atom) || (reachable && !reachable->test(atom)))
            return false;
        if (!contains(precondition.positive[kind], atom))
            literals.emplace_back(atom, true);
    }
    for (const auto atom : condition.negative[kind])
    {
        if (contains(precondition.positive[kind], atom))
            return false;
        if (!contains(precondition.negative[kind], atom) && (!reachable || reachable->test(atom)))
            literals.emplace_back(atom, false);
    }
    return true;
}
}

std::uint32_t FlatActions::add(const TaskLayer& layer, std::uint32_t number, Decided decided, const Reachable* reachable)
{
    const auto& action = layer.action(number);
    const auto& precondition = action.precondition;
    Action flat;
    flat.action = number;
    flat.cost = layer.has_unit_cost() ? 1.0 : 0.0;
    flat.general = !precondition.numeric_constraints.empty();

    std::vector<AtomLiteral> fluent_literals;
    std::vector<AtomLiteral> derived_literals;
    const auto append_condition = [&]
    {
        // Both lists become one run of tests, fluent before derived. Only the start and the two
        // counts are kept, so this order is what tells the kinds apart.
        FlatCondition condition;
        condition.first = static_cast<std::uint32_t>(m_tests.size());
        condition.num_fluent = append_tests(m_tests, fluent_literals);
        condition.num_derived = append_tests(m_tests, derived_literals);
        const auto tests = std::span<const WordTest>(m_tests).subspan(condition.first);
        m_num_fluent_words = std::max(m_num_fluent_words, num_words_named(tests.first(condition.num_fluent)));
        m_num_derived_words = std::max(m_num_derived_words, num_words_named(tests.subspan(condition.num_fluent)));
        return condition;
    };
    // Under ATOMS both lists stay empty and the precondition compiles to no tests. Numeric
    // constraints are not covered by either selection; they have made the action general above.
    if (decided == Decided::POSITIVE_FLUENT)
    {
        for (const auto atom : precondition.negative[fluent])
            fluent_literals.emplace_back(atom, false);
        for (const auto atom : precondition.positive[derived])
            derived_literals.emplace_back(atom, true);
        for (const auto atom : precondition.negative[derived])
            derived_literals.emplace_back(atom, false);
    }
    flat.precondition = append_condition();

    std::vector<std::uint32_t> deletes;
    std::vector<std::uint32_t> adds;
    struct Conditional
    {
        FlatCondition condition;
        std::vector<std::uint32_t> deletes;
        std::vector<std::uint32_t> adds;
    };
    // Held back until the loop ends: a later effect may still extend the unconditional lists, and
    // their masks have to form one unbroken run.
    std::vector<Conditional> conditional;
    for (const auto& effect : action.effects)
    {
        const auto& condition = effect.condition;
        // Stands before the numeric and cost checks, so that an effect that can never fire does
        // not make the action general or add to its cost.
        if (!effect_literals(precondition, condition, fluent, reachable ? &reachable->fluent : nullptr, fluent_literals)
            || !effect_literals(precondition, condition, derived, reachable ? &reachable->derived : nullptr, derived_literals))
            continue;
        if (!condition.numeric_constraints.empty() || !effect.numeric_effects.empty())
            flat.general = true;
        // One past the highest term written: a write to term 4 asks for at least 5 values.
        for (const auto& numeric : effect.numeric_effects)
            m_num_values = std::max(m_num_values, numeric.function_term + 1);
        if (effect.auxiliary_effect)
        {
            if (const auto increase = fixed_increase(layer, effect))
                flat.cost += *increase;
            else
                flat.general = true;
        }
        // Nothing left to test means that the effect's literals hold wherever the precondition
        // does, so its atoms need no condition of their own.
        if (fluent_literals.empty() && derived_literals.empty())
        {
            deletes.insert(deletes.end(), effect.remove.begin(), effect.remove.end());
            adds.insert(adds.end(), effect.add.begin(), effect.add.end());
        }
        else if (!effect.remove.empty() || !effect.add.empty())
            conditional.push_back(Conditional { append_condition(), effect.remove, effect.add });
    }
    flat.first_mask = static_cast<std::uint32_t>(m_masks.size());
    flat.num_deletes = append_masks(m_masks, deletes);
    flat.num_adds = append_masks(m_masks, adds);
    flat.first_effect = static_cast<std::uint32_t>(m_effects.size());
    for (auto& effect : conditional)
    {
        // Deletes must be appended directly before adds, since apply finds the adds at first_mask
        // + num_deletes.
        Effect compiled { .condition = effect.condition, .first_mask = static_cast<std::uint32_t>(m_masks.size()) };
        compiled.num_deletes = append_masks(m_masks, effect.deletes);
        compiled.num_adds = append_masks(m_masks, effect.adds);
        m_effects.push_back(compiled);
    }
    flat.num_effects = static_cast<std::uint32_t>(m_effects.size()) - flat.first_effect;

    // The subspan runs to the end of the array, so it takes in the masks of the conditional
    // effects as well as the unconditional ones.
    m_num_fluent_words = std::max(m_num_fluent_words, num_words_named(std::span<const WordMask>(m_masks).subspan(flat.first_mask)));
    m_has_general = m_has_general || flat.general;
    m_actions.push_back(flat);
    return static_cast<std::uint32_t>(m_actions.size()) - 1;
}
}
