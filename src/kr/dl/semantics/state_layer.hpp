#pragma once

// Which states a repository's constructors may be evaluated on: those of
// tasks over the repository's formalism layer. Predicate and object indices
// are numbered per layer, so a state of a task over another layer would have
// its atoms and objects read as other symbols.

#include "kr/dl/constructor_repository.hpp"
#include "kr/dl/semantics/planning_state.hpp"
#include "qel/formalism/repository.hpp"

namespace talvo::kr::dl::semantics
{

/// Throws `std::invalid_argument` unless the state's task is over the
/// formalism layer of `repository` (`refuse_state_over` with "constructor
/// repository" and "it": "The constructor repository serves the states of
/// another task read from the same PlanningDomain as the state's task: make
/// it from that PlanningDomain, or from the domain of the state's task." or
/// "The state's task was made for another PlanningDomain object than the
/// constructor repository's: make both from one PlanningDomain.").
template<typename F, typename T>
void require_state_over(const BasicConstructorRepository<F>& repository, const StateView<T>& state)
{
    const auto& layer = *repository.get_formalism_repository();
    if (!is_over_layer(state, &layer))
    {
        refuse_state_over(state, layer, "constructor repository", "it");
    }
}

/// The same for the state of an evaluation context, through the context's
/// remembered check.
template<typename F, typename Context>
void require_context_over(const BasicConstructorRepository<F>& repository, const Context& context)
{
    const auto& layer = *repository.get_formalism_repository();
    if (!context.is_over(&layer))
    {
        refuse_state_over(context.get_state(), layer, "constructor repository", "it");
    }
}

}
