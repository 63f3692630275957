#pragma once

#include "kr/dl/semantics/builder.hpp"
#include "kr/dl/semantics/denotation_repository.hpp"
#include "kr/dl/semantics/planning_state.hpp"
#include "kr/errors.hpp"
#include "kr/formalism_layers.hpp"
#include "qel/formalism/repository.hpp"

#include <cstdint>

#include <utility>

namespace talvo::kr::dl::semantics
{

/// Throws `std::runtime_error` "The task context is in use by a running
/// search." while a running search evaluates with `builder` or interns into
/// `denotation_repository` (a task context's, during its module-program
/// search). The entries from Python that evaluate call it first.
inline void require_unused_by_search(const Builder& builder, const DenotationRepository& denotation_repository)
{
    builder.search_writers().require_none();
    denotation_repository.search_writers().require_none();
}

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
    /// Throws `std::invalid_argument` unless the state's task is over the
    /// denotation repository's planning repository (`is_over_layer`): the
    /// denotations' objects are numbered as the state's task numbers them. A
    /// repository over another task of the same reading of the domain (a task
    /// context's, or one made from `task.domain`) gives
    /// `throw_denotations_of_another_task`, one over another reading "The
    /// state's task was made for another PlanningDomain object than the
    /// denotation repository's: make both from one PlanningDomain.". Then
    /// tells the repository the task's layer (`serve_task_layer`), so that
    /// the members of its denotations resolve to the task's objects.
    BaseEvaluationContext(StateView<T> state, Builder& builder, DenotationRepository& denotation_repository) :
        state(std::move(state)),
        builder(builder),
        denotation_repository(denotation_repository)
    {
        const auto& planning_repository = *denotation_repository.get_planning_repository();
        if (!is_over_layer(this->state, &planning_repository))
        {
            if (of_one_reading(planning_repository, formalism_task(this->state).get_repository()))
            {
                throw_denotations_of_another_task();
            }
            throw_made_for_another_domain("state's task", "the denotation repository's");
        }
        denotation_repository.serve_task_layer(this->state.get_state_repository()->get_task()->get_repository());
    }

    const StateView<T>& get_state() const noexcept { return state; }

    /// `require_unused_by_search` of the context's builder and denotation
    /// repository.
    void require_unused_by_search() const { semantics::require_unused_by_search(builder, denotation_repository); }

    /// The atoms of kind S and predicate `predicate` that hold in the state,
    /// from lists made once per predicate kind and state (see
    /// `StateAtomLists`); valid until the next call.
    template<typename S>
    PredicateAtoms get_state_atoms(std::uint32_t predicate) const
    {
        return m_atom_lists.template get<S>(state, predicate);
    }

    /// n of the state's task (`semantics::object_count`), read on the first
    /// call: the state never changes.
    std::uint32_t get_object_count() const
    {
        if (!m_object_count_read)
        {
            m_object_count = semantics::object_count(state);
            m_object_count_read = true;
        }
        return m_object_count;
    }

    /// Whether the formalism layer of the state's task is `layer` or a child
    /// of it (`is_over_layer`). The last layer found so is remembered: it is
    /// one of the layers the state's task keeps alive, so its address names
    /// no other layer while the context lives.
    bool is_over(const qel::formalism::Repository* layer) const noexcept
    {
        if (layer != m_layer_over)
        {
            if (!is_over_layer(state, layer))
            {
                return false;
            }
            m_layer_over = layer;
        }
        return true;
    }

    const StateView<T> state;
    Builder& builder;
    DenotationRepository& denotation_repository;

private:
    mutable StateAtomLists<T> m_atom_lists;
    mutable const qel::formalism::Repository* m_layer_over = nullptr;
    mutable std::uint32_t m_object_count = 0;
    mutable bool m_object_count_read = false;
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
