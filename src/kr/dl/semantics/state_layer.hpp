#pragma once

// Which states a repository's constructors may be evaluated on: those of
// tasks over the repository's formalism layer. Predicate and object indices
// are numbered per layer, so a state of a task over another layer would have
// its atoms and objects read as other symbols.

#include "kr/dl/constructor_repository.hpp"
#include "kr/dl/semantics/planning_state.hpp"
#include "kr/errors.hpp"
#include "qel/formalism/repository.hpp"

namespace talvo::kr::dl::semantics
{

/// Throws `std::invalid_argument` "The state's task was made for another
/// PlanningDomain object than the constructor repository's: make both from
/// one PlanningDomain." unless the state's task is over the formalism layer
/// of `repository`.
template<typename F, typename T>
void require_state_over(const BasicConstructorRepository<F>& repository, const StateView<T>& state)
{
    if (!is_over_layer(state, repository.get_formalism_repository().get()))
    {
        throw_made_for_another_domain("state's task", "the constructor repository's");
    }
}

/// The same for the state of an evaluation context, through the context's
/// remembered check.
template<typename F, typename Context>
void require_context_over(const BasicConstructorRepository<F>& repository, const Context& context)
{
    if (!context.is_over(repository.get_formalism_repository().get()))
    {
        throw_made_for_another_domain("state's task", "the constructor repository's");
    }
}

}
