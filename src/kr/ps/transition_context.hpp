#pragma once

// The evaluation context over a transition, in which conditions and effects
// are tested: a source and a target single-state context over one builder
// and one denotation repository, so that every value evaluated on either side
// is interned in that repository.

#include "kr/dl/semantics/evaluation_context.hpp"

namespace talvo::kr::ps::dl
{

/// What every transition context of family F on states of tag T offers its
/// tests, through the derived context D.
template<typename D, typename F, typename T>
class BaseEvaluationContext
{
public:
    using StateContext = kr::dl::semantics::EvaluationContext<F, T>;

    const kr::dl::semantics::StateView<T>& get_source_state() const noexcept { return self().source.get_state(); }
    const kr::dl::semantics::StateView<T>& get_target_state() const noexcept { return self().target.get_state(); }

    /// The single-state context of each side, in which a test evaluates.
    const StateContext& get_source_context() const noexcept { return self().source; }
    const StateContext& get_target_context() const noexcept { return self().target; }

    /// `require_unused_by_search` of the builder and the denotation
    /// repository that both sides share.
    void require_unused_by_search() const { self().source.require_unused_by_search(); }

private:
    const D& self() const noexcept { return static_cast<const D&>(*this); }
};

/// The transition from `source` to `target`: nothing ties the two states
/// together (they may belong to different state repositories), but each
/// state's task must be over the denotation repository's formalism layer
/// (`std::invalid_argument`, as the single-state contexts refuse it). The
/// builder and the denotation repository are not owned and must outlive the
/// context; copies share them. Never changed after construction.
template<typename F, typename T>
class EvaluationContext : public BaseEvaluationContext<EvaluationContext<F, T>, F, T>
{
public:
    EvaluationContext(kr::dl::semantics::StateView<T> source_state,
                      kr::dl::semantics::StateView<T> target_state,
                      kr::dl::semantics::Builder& builder,
                      kr::dl::semantics::DenotationRepository& denotation_repository) :
        source(std::move(source_state), builder, denotation_repository),
        target(std::move(target_state), builder, denotation_repository)
    {
    }

    /// The transition from the state of `source_context` to `target_state`,
    /// over the builder and denotation repository of `source_context`; the
    /// source side is a copy of `source_context`, with the atom lists it has
    /// made, so that many transitions from one state read its atoms once.
    EvaluationContext(const kr::dl::semantics::EvaluationContext<F, T>& source_context, kr::dl::semantics::StateView<T> target_state) :
        source(source_context),
        target(std::move(target_state), source_context.builder, source_context.denotation_repository)
    {
    }

    kr::dl::semantics::EvaluationContext<F, T> source;
    kr::dl::semantics::EvaluationContext<F, T> target;
};

}
