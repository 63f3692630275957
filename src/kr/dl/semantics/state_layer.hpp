#pragma once

// Which states a repository's constructors may be evaluated on: those of
// tasks over the repository's formalism layer. Predicate and object indices
// are numbered per layer, so a state of a task over another layer would have
// its atoms and objects read as other symbols.

#include "kr/dl/constructor_repository.hpp"
#include "kr/dl/semantics/errors.hpp"
#include "kr/dl/semantics/planning_state.hpp"
#include "qel/formalism/repository.hpp"

namespace talvo::kr::dl::semantics
{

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

/// Throws `InvalidExpressionError` "A state's task is not over the formalism
/// layer of the constructor repository." unless the state's task is over the
/// formalism layer of `repository`.
template<typename F, typename T>
void require_state_over(const BasicConstructorRepository<F>& repository, const StateView<T>& state)
{
    if (!is_over_layer(state, repository.get_formalism_repository().get()))
    {
        throw_foreign_state("the constructor repository");
    }
}

}
