#pragma once

// Evaluating a constructor through per-state caches: every constructor, the
// one asked for and each child at any depth, is looked up in the caches
// first; only on a miss is it evaluated, interned and remembered. The
// definitions are in cached_engine.hpp; the Base family's are compiled once
// into the core library (base/evaluation/cached_evaluation.cpp).

#include "foundation/stack_room.hpp"
#include "kr/dl/semantics/caches.hpp"
#include "kr/dl/semantics/evaluate.hpp"

namespace talvo::kr::dl::semantics
{

/// The denotation of constructor `index` of `repository` as `caches` hold
/// it, or, on a miss, its evaluation on the context's state interned into
/// the context's denotation repository and remembered, children before
/// their parent (each child taken from the caches the same way). A hit
/// returns the view stored when the entry was made, into the denotation
/// repository of that call's context; the state is not consulted, so the
/// caches serve one fixed state until they are cleared. Entries of
/// constructors of `repository` made before its last `clear` are dropped
/// first, never answered.
/// Errors: those of the plain `evaluate`, and std::invalid_argument "The
/// denotation caches were filled on states of <m> objects, not <n>: call
/// clear() on them before evaluating on a state of another object count."
/// when the caches already serve a state of another object count (nothing is
/// read then). After a
/// throw the failing constructor and its ancestors have no entry, children
/// completed before stay interned and remembered, and every working value is
/// back in the builder. One evaluation at a time per caches object, builder
/// and denotation repository; nothing locks. `stack_room` is made by the
/// caller on the thread that evaluates: one for a run of evaluations.
template<typename C, typename F, typename T>
DenotationView<C> evaluate(const BasicConstructorRepository<F>& repository,
                           zub::Index<Constructor<F, C>> index,
                           const EvaluationContext<F, T>& context,
                           DenotationCaches<F>& caches,
                           DistanceBuffers& buffers,
                           const zub::StackRoom& stack_room);

/// The same with a room of its own.
template<typename C, typename F, typename T>
DenotationView<C> evaluate(const BasicConstructorRepository<F>& repository,
                           zub::Index<Constructor<F, C>> index,
                           const EvaluationContext<F, T>& context,
                           DenotationCaches<F>& caches,
                           DistanceBuffers& buffers)
{
    return evaluate(repository, index, context, caches, buffers, zub::StackRoom());
}

/// The same with buffers of its own, for the constructor a view names.
template<typename C, typename F, typename T>
DenotationView<C> evaluate(const ConstructorView<Constructor<F, C>, F>& constructor, const EvaluationContext<F, T>& context, DenotationCaches<F>& caches)
{
    DistanceBuffers buffers;
    return evaluate(constructor.get_repository(), constructor.get_index(), context, caches, buffers);
}

// The Base family's entries, compiled once.
#define TALVO_CACHED_EVALUATION(EXTERN, C, T)                                                                                                               \
    EXTERN template DenotationView<C> evaluate(const BasicConstructorRepository<BaseFamilyTag>&,                                                             \
                                               zub::Index<Constructor<BaseFamilyTag, C>>,                                                                   \
                                               const EvaluationContext<BaseFamilyTag, T>&,                                                                  \
                                               DenotationCaches<BaseFamilyTag>&,                                                                            \
                                               DistanceBuffers&,                                                                                            \
                                               const zub::StackRoom&);
#define TALVO_CACHED_EVALUATIONS(EXTERN, T)                 \
    TALVO_CACHED_EVALUATION(EXTERN, ConceptTag, T)          \
    TALVO_CACHED_EVALUATION(EXTERN, RoleTag, T)             \
    TALVO_CACHED_EVALUATION(EXTERN, BooleanTag, T)          \
    TALVO_CACHED_EVALUATION(EXTERN, NumericalTag, T)

TALVO_CACHED_EVALUATIONS(extern, qel::GroundTag)
TALVO_CACHED_EVALUATIONS(extern, qel::LiftedTag)

}
