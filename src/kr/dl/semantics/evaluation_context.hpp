#pragma once

#include "kr/dl/semantics/builder.hpp"
#include "kr/dl/semantics/denotation_repository.hpp"
#include "kr/dl/semantics/planning_state.hpp"

#include <utility>

namespace talvo::kr::dl::semantics
{

/// What every family's evaluation runs on: the state (held by value; its
/// copy keeps the state repository alive), the builder that lends working
/// values and the repository that interns results, and the lists of the
/// state's atoms that the atomic kinds read, made on first use. The builder
/// and the repository are not owned and must outlive the context. Copies
/// share them; each copy keeps lists of its own.
template<typename T>
class BaseEvaluationContext
{
public:
    BaseEvaluationContext(StateView<T> state, Builder& builder, DenotationRepository& denotation_repository) :
        state(std::move(state)),
        builder(builder),
        denotation_repository(denotation_repository)
    {
    }

    const StateView<T>& get_state() const noexcept { return state; }

    /// The atoms of kind S and predicate `predicate` that hold in the state,
    /// from lists made once per predicate kind and state (see
    /// `StateAtomLists`); valid until the next call.
    template<typename S>
    PredicateAtoms get_state_atoms(std::uint32_t predicate) const
    {
        return m_atom_lists.template get<S>(state, predicate);
    }

    StateView<T> state;
    Builder& builder;
    DenotationRepository& denotation_repository;

private:
    mutable StateAtomLists<T> m_atom_lists;
};

/// The evaluation context of family F on states of tag T. A family whose
/// constructors read more than the state (the Ext family's registers and call
/// arguments) specialises it with those members after the common ones.
template<typename F, typename T>
class EvaluationContext : public BaseEvaluationContext<T>
{
public:
    using BaseEvaluationContext<T>::BaseEvaluationContext;
};

}
