#pragma once

// What evaluation reads of a planning state and its task: the object count,
// the ground atoms that hold in the state (static, fluent, derived), also as
// ready lists per predicate, and the atoms of the task's goal; and the
// refusal of a value over a layer that the state's task is not over. Shared
// by the engines of every family. Look-ups raise the planning repository's
// std::out_of_range errors for records that no layer holds.

#include "kr/errors.hpp"
#include "kr/formalism_layers.hpp"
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
#include <string>
#include <string_view>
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
    return is_layer_or_parent(layer, &formalism_task(state).get_repository());
}

/// Refuses a value over `layer` that the state's task is not over
/// (`is_over_layer` false) with `std::invalid_argument`; `subject` names the
/// value ("constructor repository", "feature"). Where both belong to one
/// reading of a planning domain, the value serves another task
/// (`throw_made_for_another_task` with "the state's task" and `made`: "it",
/// "its constructor repository"); else "The state's task was made for another
/// PlanningDomain object than the <subject>'s: make both from one
/// PlanningDomain."
template<typename T>
[[noreturn]] void refuse_state_over(const StateView<T>& state, const qel::formalism::Repository& layer, std::string_view subject, std::string_view made)
{
    if (of_one_reading(layer, formalism_task(state).get_repository()))
    {
        throw_made_for_another_task(subject, "the state's task", made);
    }
    throw_made_for_another_domain("state's task", "the " + std::string(subject) + "'s");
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

/// What `AtomGroups::make` works in: the atoms in the order given. Copies
/// and assignments leave it alone (a copy starts empty), so that copying
/// the lists that hold it copies no scratch.
struct AtomScratch
{
    AtomScratch() noexcept = default;
    AtomScratch(const AtomScratch&) noexcept {}
    AtomScratch& operator=(const AtomScratch&) noexcept { return *this; }

    std::vector<std::uint32_t> predicates;
    std::vector<std::uint32_t> offsets;
    std::vector<std::uint32_t> objects;
    std::vector<std::uint32_t> order;
};

/// Atoms grouped by ascending predicate, atom k's objects at
/// objects[offsets[k]] .. objects[offsets[k + 1] - 1].
class AtomGroups
{
public:
    /// The atoms of `predicate`, empty when there is none.
    PredicateAtoms of(std::uint32_t predicate) const noexcept
    {
        const auto group = std::lower_bound(m_groups.begin(), m_groups.end(), predicate, [](const Group& entry, std::uint32_t value) { return entry.predicate < value; });
        if (group == m_groups.end() || group->predicate != predicate)
        {
            return {};
        }
        return { m_offsets.data() + group->first, m_objects.data(), group->count };
    }

    bool is_made() const noexcept { return m_made; }
    void drop() noexcept { m_made = false; }

    /// Fills the groups with the atoms that `visit_atoms(add)` gives, calling
    /// `add(predicate, objects)` for each; within a predicate the atoms keep
    /// the order in which they came. A throw leaves the groups unmade.
    template<typename VisitAtoms>
    void make(VisitAtoms&& visit_atoms, AtomScratch& scratch);

private:
    /// The atoms first .. first + count - 1 of one predicate.
    struct Group
    {
        std::uint32_t predicate;
        std::uint32_t first;
        std::uint32_t count;
    };

    bool m_made = false;
    std::vector<Group> m_groups;
    std::vector<std::uint32_t> m_offsets;
    std::vector<std::uint32_t> m_objects;
};

template<typename VisitAtoms>
void AtomGroups::make(VisitAtoms&& visit_atoms, AtomScratch& scratch)
{
    m_made = false;
    scratch.predicates.clear();
    scratch.offsets.assign(1, 0);
    scratch.objects.clear();
    visit_atoms(
        [&](std::uint32_t predicate, std::span<const std::uint32_t> objects)
        {
            scratch.predicates.push_back(predicate);
            scratch.objects.insert(scratch.objects.end(), objects.begin(), objects.end());
            scratch.offsets.push_back(static_cast<std::uint32_t>(scratch.objects.size()));
        });
    auto& order = scratch.order;
    const auto& predicates = scratch.predicates;
    order.resize(predicates.size());
    std::iota(order.begin(), order.end(), std::uint32_t { 0 });
    std::stable_sort(order.begin(), order.end(), [&](std::uint32_t lhs, std::uint32_t rhs) { return predicates[lhs] < predicates[rhs]; });
    m_groups.clear();
    m_offsets.assign(1, 0);
    m_objects.clear();
    for (const auto atom : order)
    {
        const auto predicate = predicates[atom];
        if (m_groups.empty() || m_groups.back().predicate != predicate)
        {
            m_groups.push_back(Group { predicate, static_cast<std::uint32_t>(m_offsets.size() - 1), 0 });
        }
        ++m_groups.back().count;
        m_objects.insert(m_objects.end(), scratch.objects.begin() + scratch.offsets[atom], scratch.objects.begin() + scratch.offsets[atom + 1]);
        m_offsets.push_back(static_cast<std::uint32_t>(m_objects.size()));
    }
    m_made = true;
}

namespace detail
{
template<typename S>
constexpr std::size_t kind_position() noexcept
{
    namespace qf = qel::formalism;
    return std::is_same_v<S, qf::StaticTag> ? 0 : std::is_same_v<S, qf::FluentTag> ? 1 : 2;
}
}

/// The ground atoms that hold in one state, grouped by predicate: what the
/// atomic kinds read, made for a predicate kind (static, fluent, derived)
/// when an atom of that kind is first asked for, and then shared by every
/// constructor evaluated on the state. Reading a state's atoms through the
/// planning repository costs a look-up or two per atom; the lists are read
/// as plain arrays. Lists are remade when asked for another state; a copy
/// holds the lists made so far. A failed look-up raises as
/// `for_each_state_atom` does and leaves that kind's lists unmade. Not
/// thread-safe: the context that holds them serves one evaluation at a time.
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
                lists.drop();
            }
            m_state = state.get_index();
            m_repository = state.get_state_repository().get();
        }
        auto& lists = m_lists[detail::kind_position<S>()];
        if (!lists.is_made())
        {
            make<S>(state, lists);
        }
        return lists.of(predicate);
    }

private:
    /// Reads every atom of kind S once, in visiting order, then groups the
    /// atoms by predicate, keeping that order within a predicate. Defined
    /// apart from the class, so that it is not inline: it is compiled once,
    /// in state_atom_lists.cpp (`TALVO_STATE_ATOM_LISTS`).
    template<typename S>
    void make(const StateView<T>& state, AtomGroups& lists);

    std::array<AtomGroups, 3> m_lists;
    std::uint32_t m_state = 0;
    const qel::planning::StateRepository<T>* m_repository = nullptr;
    AtomScratch m_scratch;
};

template<typename T>
template<typename S>
void StateAtomLists<T>::make(const StateView<T>& state, AtomGroups& lists)
{
    lists.make([&](auto&& add) { for_each_state_atom<S>(state, [&](const GroundAtomReference<S>& atom) { return add(atom.predicate(), atom.objects()), true; }); },
               m_scratch);
}

/// The atoms that the goal of a task names, grouped by predicate kind,
/// polarity and predicate, in the order `for_each_goal_atom` visits them:
/// made for the task of the states last asked about, a kind and polarity on
/// its first use, so that a goal constructor evaluated on many states of one
/// task reads the goal once. The task is told by the state repository of the
/// state asked about (by its owner: a repository made where a destroyed one
/// lived counts as another), so every state repository of a task makes its
/// own lists. A failed look-up raises as `for_each_goal_atom` does and
/// leaves those lists unmade. Not thread-safe: its holder serves one
/// evaluation at a time.
class GoalAtomLists
{
public:
    /// The atoms of kind S and predicate `predicate` that the goal of the
    /// state's task names with `polarity`; valid until lists are made for
    /// another task.
    template<typename S, typename T>
    PredicateAtoms get(const StateView<T>& state, bool polarity, std::uint32_t predicate)
    {
        const auto& owner = state.get_state_repository();
        if (m_owner.owner_before(owner) || owner.owner_before(m_owner))
        {
            for (auto& lists : m_lists)
            {
                lists.drop();
            }
            m_owner = owner;
        }
        auto& lists = m_lists[2 * detail::kind_position<S>() + (polarity ? 1 : 0)];
        if (!lists.is_made())
        {
            make<S>(state, polarity, lists);
        }
        return lists.of(predicate);
    }

private:
    /// Defined apart from the class, compiled once in state_atom_lists.cpp
    /// (`TALVO_STATE_ATOM_LISTS`).
    template<typename S, typename T>
    void make(const StateView<T>& state, bool polarity, AtomGroups& lists);

    /// Per kind (static, fluent, derived), the negative then the positive atoms.
    std::array<AtomGroups, 6> m_lists;
    std::weak_ptr<const void> m_owner;
    AtomScratch m_scratch;
};

template<typename S, typename T>
void GoalAtomLists::make(const StateView<T>& state, bool polarity, AtomGroups& lists)
{
    lists.make([&](auto&& add)
               { for_each_goal_atom<S>(state, polarity, [&](const GroundAtomReference<S>& atom) { return add(atom.predicate(), atom.objects()), true; }); },
               m_scratch);
}

/// The list making of both tags and every predicate kind, compiled once in
/// state_atom_lists.cpp.
#define TALVO_STATE_ATOM_LISTS_MAKE(EXTERN, T, S)                                      \
    EXTERN template void StateAtomLists<T>::make<S>(const StateView<T>&, AtomGroups&); \
    EXTERN template void GoalAtomLists::make<S, T>(const StateView<T>&, bool, AtomGroups&);
#define TALVO_STATE_ATOM_LISTS(EXTERN, T)                                   \
    TALVO_STATE_ATOM_LISTS_MAKE(EXTERN, T, qel::formalism::StaticTag)      \
    TALVO_STATE_ATOM_LISTS_MAKE(EXTERN, T, qel::formalism::FluentTag)      \
    TALVO_STATE_ATOM_LISTS_MAKE(EXTERN, T, qel::formalism::DerivedTag)

TALVO_STATE_ATOM_LISTS(extern, qel::GroundTag)
TALVO_STATE_ATOM_LISTS(extern, qel::LiftedTag)

}
