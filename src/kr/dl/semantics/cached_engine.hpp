#pragma once

// The cached road of the evaluation engine: the frame whose children come
// from the caches, the look-up, evaluate, intern and remember step, and the
// entry. The kind functions are those of the plain road. Included by the
// translation units that compile the entries.

#include "kr/dl/semantics/cached_evaluation.hpp"
#include "kr/dl/semantics/engine.hpp"

namespace talvo::kr::dl::semantics
{

/// The denotation of constructor `index` of category C from the frame's
/// caches, or on a miss evaluated (its children through this same step),
/// interned into the frame's denotation repository and remembered. A
/// constructor that throws gets no entry.
template<typename F, typename C, typename Frame>
[[gnu::always_inline]] inline CachedDenotation<C> get_or_evaluate(const BasicConstructorRepository<F>& repository,
                                                                  zub::Index<Constructor<F, C>> index,
                                                                  const Frame& frame);

/// The miss of `get_or_evaluate`: evaluates, interns and remembers.
template<typename F, typename C, typename Frame>
[[gnu::noinline]] CachedDenotation<C> evaluate_and_remember(const BasicConstructorRepository<F>& repository, zub::Index<Constructor<F, C>> index, const Frame& frame);

/// The frame of the cached road: children are interned denotations, read
/// from the caches or evaluated into them.
template<typename Context, typename Caches>
class CachedFrame : public EvaluationFrame<Context>
{
public:
    CachedFrame(const Context& context, DistanceBuffers& buffers, const zub::StackRoom& stack_room, Caches& caches) :
        EvaluationFrame<Context>(context, buffers, stack_room),
        m_caches(&caches)
    {
    }

    Caches& caches() const noexcept { return *m_caches; }

    template<typename F, typename C>
    [[gnu::always_inline]] CachedDenotation<C> child(const BasicConstructorRepository<F>& repository, zub::Index<Constructor<F, C>> index) const
    {
        return get_or_evaluate(repository, index, *this);
    }

private:
    Caches* m_caches;
};

// The look-up is inlined into every kind that reads children; the rest of
// the step is one function per category, which evaluates, interns and
// remembers in place.
template<typename F, typename C, typename Frame>
[[gnu::always_inline]] inline CachedDenotation<C> get_or_evaluate(const BasicConstructorRepository<F>& repository,
                                                                  zub::Index<Constructor<F, C>> index,
                                                                  const Frame& frame)
{
    if (const auto* found = frame.caches().template get_cache<C>().find(repository.get_index(), index.value))
    {
        return *found;
    }
    return evaluate_and_remember(repository, index, frame);
}

template<typename F, typename C, typename Frame>
[[gnu::noinline]] CachedDenotation<C> evaluate_and_remember(const BasicConstructorRepository<F>& repository, zub::Index<Constructor<F, C>> index, const Frame& frame)
{
    auto working = detail::compute_resolved(repository, index, frame);
    const auto& context = frame.context();
    const auto view = intern_denotation(*working, context.builder, context.denotation_repository).first;
    return frame.caches().template get_cache<C>().remember(repository.get_index(), index.value, view);
}

template<typename C, typename F, typename T>
DenotationView<C> evaluate(const BasicConstructorRepository<F>& repository,
                           zub::Index<Constructor<F, C>> index,
                           const EvaluationContext<F, T>& context,
                           DenotationCaches<F>& caches,
                           DistanceBuffers& buffers,
                           const zub::StackRoom& stack_room)
{
    require_context_over(repository, context);
    const CachedFrame<EvaluationContext<F, T>, DenotationCaches<F>> frame(context, buffers, stack_room, caches);
    caches.forget_cleared(repository);
    caches.claim_object_count(frame.object_count());
    return get_or_evaluate(repository, index, frame);
}

// The Base family's kinds on the cached road over ground states, compiled once
// (base/evaluation/cached_evaluation.cpp) for native code that runs them itself.
using BaseGroundCachedFrame = CachedFrame<EvaluationContext<BaseFamilyTag, qel::GroundTag>, DenotationCaches<BaseFamilyTag>>;
extern template PooledDenotation<ConceptTag> compute_denotation(const BasicConstructorRepository<BaseFamilyTag>&, zub::Index<Constructor<BaseFamilyTag, ConceptTag>>, const BaseGroundCachedFrame&);
extern template PooledDenotation<RoleTag> compute_denotation(const BasicConstructorRepository<BaseFamilyTag>&, zub::Index<Constructor<BaseFamilyTag, RoleTag>>, const BaseGroundCachedFrame&);
extern template PooledDenotation<BooleanTag> compute_denotation(const BasicConstructorRepository<BaseFamilyTag>&, zub::Index<Constructor<BaseFamilyTag, BooleanTag>>, const BaseGroundCachedFrame&);
extern template PooledDenotation<NumericalTag> compute_denotation(const BasicConstructorRepository<BaseFamilyTag>&, zub::Index<Constructor<BaseFamilyTag, NumericalTag>>, const BaseGroundCachedFrame&);

}
