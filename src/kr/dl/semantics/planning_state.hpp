#pragma once

// What evaluation reads of a planning state and its task: the object count,
// the ground atoms that hold in the state (static, fluent, derived) and the
// atoms of the task's goal. Shared by the engines of every family. Look-ups
// raise the planning repository's std::out_of_range errors for records that
// no layer holds.

#include "kr/dl/semantics/evaluation_context.hpp"
#include "qel/formalism/planning/views.hpp"
#include "qel/formalism/repository.hpp"
#include "qel/planning/state_repository.hpp"
#include "qel/planning/task.hpp"

#include <bit>
#include <cstdint>
#include <span>
#include <type_traits>
#include <vector>

namespace talvo::kr::dl::semantics
{

/// A ground atom of predicate kind S (`qel::formalism::StaticTag`,
/// `FluentTag` or `DerivedTag`) as evaluation reads it: its predicate, and its
/// objects in argument order (as many as the predicate's arity, looked up only
/// when asked for).
template<typename S>
class GroundAtomReference
{
public:
    using Binding = qel::formalism::BindingIndex<qel::formalism::Predicate<S>>;

    GroundAtomReference(const qel::formalism::Repository* layer, Binding binding) noexcept : m_layer(layer), m_binding(binding) {}

    std::uint32_t predicate() const noexcept { return m_binding.get_relation(); }
    std::span<const std::uint32_t> objects() const { return qel::formalism::Repository::lookup_row<qel::formalism::Predicate<S>>(m_layer, m_binding); }

private:
    const qel::formalism::Repository* m_layer;
    Binding m_binding;
};

namespace detail
{
/// Calls `visit(i)` for each member i of a planning bitset in ascending order
/// while it returns true.
template<typename Visit>
void visit_members(const qel::planning::Bitset& bits, Visit&& visit)
{
    const auto& words = bits.get_words();
    for (std::uint64_t k = 0; k < words.size(); ++k)
    {
        for (std::uint64_t word = words[k]; word != 0; word &= word - 1)
        {
            if (!visit(static_cast<std::uint32_t>(k * 64 + static_cast<std::uint64_t>(std::countr_zero(word)))))
            {
                return;
            }
        }
    }
}

template<typename S, typename Visit>
bool visit_ground_atom(const qel::formalism::Repository* layer, zub::Index<qel::formalism::planning::Atom<qel::GroundTag, S>> atom, Visit& visit)
{
    using Atom = qel::formalism::planning::Atom<qel::GroundTag, S>;
    return visit(GroundAtomReference<S>(layer, qel::formalism::Repository::lookup<Atom>(layer, atom.value).binding));
}
}

/// The formalism task of the state's task, viewed through the task's layer.
template<typename T>
auto formalism_task(const StateView<T>& state)
{
    return state.get_state_repository()->get_task()->get_formalism_task();
}

/// n: the number of the domain's constants plus the number of the task's
/// objects, added as unsigned 32-bit numbers. Objects 0 .. n-1 are the bits
/// of the state's denotations.
template<typename T>
std::uint32_t object_count(const StateView<T>& state)
{
    const auto task = formalism_task(state);
    const auto domain = qel::formalism::planning::get_domain(task);
    return static_cast<std::uint32_t>(domain.get_data().constants.size()) + static_cast<std::uint32_t>(task.get_data().objects.size());
}

/// Calls `visit(atom)` with a `GroundAtomReference<S>` for each ground atom of
/// predicate kind S that holds in the state, while `visit` returns true:
/// static and derived atoms in ascending atom index; fluent atoms in ascending
/// variable order, from the fact (v, x) of every variable v whose value x is
/// not 0 (ground states) or from the fact (v, 1) of every true variable v
/// (lifted states). A fact that names no atom is skipped.
template<typename S, typename T, typename Visit>
void for_each_state_atom(const StateView<T>& state, Visit&& visit)
{
    namespace qf = qel::formalism;
    namespace qfp = qel::formalism::planning;
    const qf::Repository* layer = state.get_repository().get();
    const auto visit_atom = [&](auto atom) { return detail::visit_ground_atom<S>(layer, atom, visit); };
    if constexpr (std::is_same_v<S, qf::StaticTag> || std::is_same_v<S, qf::DerivedTag>)
    {
        const auto& atoms = std::is_same_v<S, qf::StaticTag> ? state.get_static_atoms() : state.get_derived_atoms();
        detail::visit_members(atoms, [&](std::uint32_t atom) { return visit_atom(zub::Index<qfp::Atom<qel::GroundTag, S>>(atom)); });
    }
    else
    {
        static_assert(std::is_same_v<S, qf::FluentTag>);
        const auto visit_fact = [&](std::uint32_t variable, std::uint32_t value)
        {
            zub::Data<qfp::FDRFact<qf::FluentTag>> fact;
            fact.fdr_variable = zub::Index<qfp::FDRVariable<qf::FluentTag>>(variable);
            fact.value = value;
            const auto atom = qfp::find_atom(layer, fact);
            return !atom || visit_atom(*atom);
        };
        const auto& facts = state.get_fluent_facts();
        if constexpr (std::is_same_v<T, qel::GroundTag>)
        {
            for (std::uint32_t variable = 0; variable < facts.size(); ++variable)
            {
                if (facts[variable] != 0 && !visit_fact(variable, facts[variable]))
                {
                    return;
                }
            }
        }
        else
        {
            detail::visit_members(facts, [&](std::uint32_t variable) { return visit_fact(variable, 1); });
        }
    }
}

/// Calls `visit(atom)` with a `GroundAtomReference<S>` for each atom of
/// predicate kind S that the task's goal names with polarity `polarity`,
/// while `visit` returns true: the atoms of the static (derived) goal
/// literals whose polarity is `polarity`, in stored order; for fluent atoms
/// the atoms of the positive (`polarity` true) or negative (false) fluent
/// facts of the goal, in stored order, skipping facts that name no atom. The
/// state's own atoms play no part.
template<typename S, typename T, typename Visit>
void for_each_goal_atom(const StateView<T>& state, bool polarity, Visit&& visit)
{
    namespace qf = qel::formalism;
    namespace qfp = qel::formalism::planning;
    const auto goal = qfp::get_goal(formalism_task(state));
    const qf::Repository* layer = &goal.get_repository();
    const auto& condition = goal.get_data();
    if constexpr (std::is_same_v<S, qf::FluentTag>)
    {
        for (const auto& fact : polarity ? condition.positive_fdr_facts : condition.negative_fdr_facts)
        {
            const auto atom = qfp::find_atom(layer, fact);
            if (atom && !detail::visit_ground_atom<S>(layer, *atom, visit))
            {
                return;
            }
        }
    }
    else
    {
        const auto& literals = [&]() -> const auto&
        {
            if constexpr (std::is_same_v<S, qf::StaticTag>)
            {
                return condition.static_literals;
            }
            else
            {
                return condition.derived_literals;
            }
        }();
        for (const auto literal_index : literals)
        {
            const auto literal = qfp::make_view(layer, literal_index);
            if (literal.get_data().polarity != polarity)
            {
                continue;
            }
            const auto atom = qfp::get_atom(literal);
            if (!detail::visit_ground_atom<S>(&atom.get_repository(), atom.get_index(), visit))
            {
                return;
            }
        }
    }
}

}
