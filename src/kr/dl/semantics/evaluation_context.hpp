#pragma once

#include "kr/dl/semantics/builder.hpp"
#include "kr/dl/semantics/denotation_repository.hpp"
#include "qel/planning/state_view.hpp"

#include <memory>
#include <utility>

namespace talvo::kr::dl::semantics
{

/// A planning state of tag T (`qel::GroundTag` or `qel::LiftedTag`) with a
/// share of its state repository.
template<typename T>
using StateView = zub::View<zub::Index<qel::planning::State<T>>, std::shared_ptr<qel::planning::StateRepository<T>>>;

/// What every family's evaluation runs on: the state (held by value; its
/// copy keeps the state repository alive), the builder that lends working
/// values and the repository that interns results. The builder and the
/// repository are not owned and must outlive the context. Copies share them.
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

    StateView<T> state;
    Builder& builder;
    DenotationRepository& denotation_repository;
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
