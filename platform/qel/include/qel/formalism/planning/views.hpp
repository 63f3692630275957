#pragma once

// Walking from one formalism record to the records it names: a task to its
// domain and goal, a ground literal or fluent fact to its atom, an atom to
// its relation binding and that binding's objects. Every view returned is
// bound to the layer that holds the record (looked up from the given view's
// layer outwards); a record that no layer holds raises std::out_of_range
// "Symbol index not found in any repository layer." ("Relation binding index
// not found in any repository layer." for a binding).

#include "foundation/view.hpp"
#include "qel/formalism/repository.hpp"

#include <cstdint>
#include <optional>
#include <span>

namespace qel::formalism::planning
{

template<typename X>
using RecordView = zub::View<zub::Index<X>, Repository>;

template<typename S>
using GroundAtomView = RecordView<Atom<GroundTag, S>>;

template<typename S>
using BindingView = zub::View<BindingIndex<Predicate<S>>, Repository>;

using FluentFactView = zub::View<zub::Data<FDRFact<FluentTag>>, Repository>;

/// The view of record `index`, bound to the first layer from `layer` outwards that holds it.
template<typename X>
RecordView<X> make_view(const Repository* layer, zub::Index<X> index)
{
    return RecordView<X>(Repository::find_layer<X>(layer, index.value), index);
}

/// The domain of a lifted or ground task.
template<typename T>
RecordView<Domain> get_domain(const RecordView<Task<T>>& task)
{
    return make_view(&task.get_repository(), task.get_data().domain);
}

/// The goal of a lifted or ground task: a ground conjunctive condition.
template<typename T>
RecordView<ConjunctiveCondition<GroundTag>> get_goal(const RecordView<Task<T>>& task)
{
    return make_view(&task.get_repository(), task.get_data().goal);
}

/// The atom of a ground literal.
template<typename S>
GroundAtomView<S> get_atom(const RecordView<Literal<GroundTag, S>>& literal)
{
    return make_view(&literal.get_repository(), literal.get_data().atom);
}

/// The ground fluent atom of a fact, its variable looked up from `layer`
/// outwards: atom number value - 1 of the variable's atoms; none for the
/// value 0 or a value past the variable's atoms.
inline std::optional<zub::Index<Atom<GroundTag, FluentTag>>> find_atom(const Repository* layer, const zub::Data<FDRFact<FluentTag>>& fact)
{
    if (fact.value == 0)
    {
        return std::nullopt;
    }
    const auto& atoms = Repository::lookup<FDRVariable<FluentTag>>(layer, fact.fdr_variable.value).atoms;
    if (fact.value - 1 >= atoms.size())
    {
        return std::nullopt;
    }
    return atoms[fact.value - 1];
}

/// The ground fluent atom of a fact (see `find_atom`).
inline std::optional<GroundAtomView<FluentTag>> get_atom(const FluentFactView& fact)
{
    const auto atom = find_atom(&fact.get_repository(), fact.get_data());
    if (!atom)
    {
        return std::nullopt;
    }
    return make_view(&fact.get_repository(), *atom);
}

/// The relation binding of a ground atom (its predicate index is the
/// binding's relation), bound to the first layer that holds the binding.
template<typename S>
BindingView<S> get_binding(const GroundAtomView<S>& atom)
{
    const auto binding = atom.get_data().binding;
    return BindingView<S>(Repository::find_binding_layer<Predicate<S>>(&atom.get_repository(), binding), binding);
}

/// The predicate a binding applies.
template<typename S>
RecordView<Predicate<S>> get_relation(const BindingView<S>& binding)
{
    return make_view(&binding.get_repository(), zub::Index<Predicate<S>>(binding.get_index().get_relation()));
}

/// The object indices of a binding, in argument order (as many as the
/// predicate's arity).
template<typename S>
std::span<const std::uint32_t> get_objects(const BindingView<S>& binding)
{
    return binding.get_repository().get_local_row(binding.get_index());
}

}
