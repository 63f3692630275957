#pragma once

// What evaluation reads of a planning state and its task: the object count,
// the ground atoms that hold in the state (static, fluent, derived), also as
// ready lists per predicate, and the atoms of the task's goal. Shared by the
// engines of every family. Look-ups raise the planning repository's
// std::out_of_range errors for records that no layer holds.

#include "qel/formalism/planning/views.hpp"
#include "qel/formalism/repository.hpp"
#include "qel/planning/state_repository.hpp"
#include "qel/planning/state_view.hpp"
#include "qel/planning/task.hpp"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <memory>
#include <numeric>
#include <span>
#include <type_traits>
#include <vector>

namespace talvo::kr::dl::semantics
{

/// A planning state of tag T (`qel::GroundTag` or `qel::LiftedTag`) with a
/// share of its state repository.
template<typename T>
using StateView = zub::View<zub::Index<qel::planning::State<T>>, std::shared_ptr<qel::planning::StateRepository<T>>>;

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

/// Whether the formalism layer of the state's task is `layer` or a child of
/// it (at any depth).
template<typename T>
bool is_over_layer(const StateView<T>& state, const qel::formalism::Repository* layer) noexcept
{
    for (const auto* own = &formalism_task(state).get_repository(); own != nullptr; own = own->get_parent())
    {
        if (own == layer)
        {
            return true;
        }
    }
    return false;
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
            // Only the variables whose value is not 0, without a look at the others.
            facts.for_each_fact(visit_fact);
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

/// The atoms of one predicate that hold in a state, each as its objects in
/// argument order.
class PredicateAtoms
{
public:
    PredicateAtoms() noexcept = default;
    PredicateAtoms(const std::uint32_t* offsets, const std::uint32_t* objects, std::uint64_t count) noexcept :
        m_offsets(offsets),
        m_objects(objects),
        m_count(count)
    {
    }

    std::uint64_t size() const noexcept { return m_count; }
    bool empty() const noexcept { return m_count == 0; }

    /// The objects of atom k (k below the size).
    std::span<const std::uint32_t> operator[](std::uint64_t k) const noexcept { return { m_objects + m_offsets[k], m_offsets[k + 1] - m_offsets[k] }; }

private:
    const std::uint32_t* m_offsets = nullptr;
    const std::uint32_t* m_objects = nullptr;
    std::uint64_t m_count = 0;
};

/// The ground atoms that hold in one state, grouped by predicate: what the
/// atomic kinds read, made for a predicate kind (static, fluent, derived)
/// when an atom of that kind is first asked for, and then shared by every
/// constructor evaluated on the state. Reading a state's atoms through the
/// planning repository costs a look-up or two per atom; the lists are read
/// as plain arrays. Lists are remade when asked for another state. A failed
/// look-up raises as `for_each_state_atom` does and leaves that kind's lists
/// unmade. Not thread-safe: the context that holds them serves one
/// evaluation at a time.
template<typename T>
class StateAtomLists
{
public:
    /// The atoms of kind S and predicate `predicate` that hold in `state`, in
    /// the order `for_each_state_atom` visits them; valid until lists are
    /// made for another state.
    template<typename S>
    PredicateAtoms get(const StateView<T>& state, std::uint32_t predicate)
    {
        if (state.get_index() != m_state || state.get_state_repository().get() != m_repository)
        {
            for (auto& lists : m_lists)
            {
                lists.made = false;
            }
            m_state = state.get_index();
            m_repository = state.get_state_repository().get();
        }
        auto& lists = m_lists[kind_position<S>()];
        if (!lists.made)
        {
            make<S>(state, lists);
        }
        const auto group = std::lower_bound(lists.groups.begin(),
                                            lists.groups.end(),
                                            predicate,
                                            [](const Group& entry, std::uint32_t value) { return entry.predicate < value; });
        if (group == lists.groups.end() || group->predicate != predicate)
        {
            return {};
        }
        return { lists.offsets.data() + group->first, lists.objects.data(), group->count };
    }

private:
    /// The atoms first .. first + count - 1 of one predicate.
    struct Group
    {
        std::uint32_t predicate;
        std::uint32_t first;
        std::uint32_t count;
    };

    /// The lists of one predicate kind: atoms grouped by ascending predicate,
    /// atom k's objects at objects[offsets[k]] .. objects[offsets[k + 1] - 1].
    struct Lists
    {
        bool made = false;
        std::vector<Group> groups;
        std::vector<std::uint32_t> offsets;
        std::vector<std::uint32_t> objects;
    };

    template<typename S>
    static constexpr std::size_t kind_position() noexcept
    {
        namespace qf = qel::formalism;
        return std::is_same_v<S, qf::StaticTag> ? 0 : std::is_same_v<S, qf::FluentTag> ? 1 : 2;
    }

    /// Reads every atom of kind S once, in visiting order, then groups the
    /// atoms by predicate, keeping that order within a predicate. Defined
    /// apart from the class, so that it is not inline: it is compiled once,
    /// in state_atom_lists.cpp (`TALVO_STATE_ATOM_LISTS`).
    template<typename S>
    void make(const StateView<T>& state, Lists& lists);

    std::array<Lists, 3> m_lists;
    std::uint32_t m_state = 0;
    const qel::planning::StateRepository<T>* m_repository = nullptr;
    /// Scratch of `make`: the atoms in visiting order.
    std::vector<std::uint32_t> m_predicates;
    std::vector<std::uint32_t> m_offsets;
    std::vector<std::uint32_t> m_objects;
    std::vector<std::uint32_t> m_order;
};

template<typename T>
template<typename S>
void StateAtomLists<T>::make(const StateView<T>& state, Lists& lists)
{
    m_predicates.clear();
    m_offsets.assign(1, 0);
    m_objects.clear();
    for_each_state_atom<S>(state,
                           [&](const GroundAtomReference<S>& atom)
                           {
                               const auto objects = atom.objects();
                               m_predicates.push_back(atom.predicate());
                               m_objects.insert(m_objects.end(), objects.begin(), objects.end());
                               m_offsets.push_back(static_cast<std::uint32_t>(m_objects.size()));
                               return true;
                           });
    m_order.resize(m_predicates.size());
    std::iota(m_order.begin(), m_order.end(), std::uint32_t { 0 });
    std::stable_sort(m_order.begin(), m_order.end(), [&](std::uint32_t lhs, std::uint32_t rhs) { return m_predicates[lhs] < m_predicates[rhs]; });
    lists.groups.clear();
    lists.offsets.assign(1, 0);
    lists.objects.clear();
    for (const auto atom : m_order)
    {
        const auto predicate = m_predicates[atom];
        if (lists.groups.empty() || lists.groups.back().predicate != predicate)
        {
            lists.groups.push_back(Group { predicate, static_cast<std::uint32_t>(lists.offsets.size() - 1), 0 });
        }
        ++lists.groups.back().count;
        lists.objects.insert(lists.objects.end(), m_objects.begin() + m_offsets[atom], m_objects.begin() + m_offsets[atom + 1]);
        lists.offsets.push_back(static_cast<std::uint32_t>(lists.objects.size()));
    }
    lists.made = true;
}

/// The list making of both tags and every predicate kind, compiled once in
/// state_atom_lists.cpp.
#define TALVO_STATE_ATOM_LISTS_MAKE(EXTERN, T, S) \
    EXTERN template void StateAtomLists<T>::make<S>(const StateView<T>&, StateAtomLists<T>::Lists&);
#define TALVO_STATE_ATOM_LISTS(EXTERN, T)                                   \
    TALVO_STATE_ATOM_LISTS_MAKE(EXTERN, T, qel::formalism::StaticTag)      \
    TALVO_STATE_ATOM_LISTS_MAKE(EXTERN, T, qel::formalism::FluentTag)      \
    TALVO_STATE_ATOM_LISTS_MAKE(EXTERN, T, qel::formalism::DerivedTag)

TALVO_STATE_ATOM_LISTS(extern, qel::GroundTag)
TALVO_STATE_ATOM_LISTS(extern, qel::LiftedTag)

}
