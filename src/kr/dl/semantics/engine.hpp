#pragma once

// The evaluation engine, generic over the family and the state tag: the
// dispatch from a category record to its kind's function, the interning of
// results and the plain entry `evaluate`. A family with kinds of its own adds
// `evaluate_kind` overloads for them in this namespace (found through the
// frame's namespace when the dispatch is instantiated) and, if its
// constructors read more than the state, its own `EvaluationContext`.
// Included by the translation units that compile the entries.

#include "kr/dl/semantics/evaluate.hpp"
#include "kr/dl/semantics/evaluate_concepts.hpp"
#include "kr/dl/semantics/evaluate_roles.hpp"
#include "kr/dl/semantics/evaluate_values.hpp"
#include "kr/dl/semantics/frame.hpp"
#include "kr/dl/semantics/state_layer.hpp"

#include <type_traits>
#include <utility>

namespace talvo::kr::dl::semantics
{

template<typename F, typename C, typename Frame>
PooledDenotation<C> compute_denotation(const BasicConstructorRepository<F>& repository, zub::Index<Constructor<F, C>> index, const Frame& frame)
{
    return repository[index].variant.apply([&](const auto& kind) { return evaluate_kind(repository, kind, frame); });
}

/// Interns the value of a working denotation into `repository` (concept and
/// role words first into its word pool) through a key from `builder`, and
/// writes the index into the working denotation. Returns the view and whether
/// a new record was added. The key goes back on every path; a failed insert
/// leaves the record set as it was (a word vector already stored stays).
template<typename C>
std::pair<DenotationView<C>, bool> intern_denotation(WorkingDenotation<C>& working, Builder& builder, DenotationRepository& repository)
{
    auto key = builder.template acquire_key<C>();
    if constexpr (std::is_same_v<C, ConceptTag> || std::is_same_v<C, RoleTag>)
    {
        key->size = working.size;
        key->words = repository.insert_words(working.words.data(), working.words.size());
    }
    else
    {
        key->value = working.value;
    }
    const auto [index, inserted] = repository.get_or_create<C>(*key);
    working.index = index;
    return { DenotationView<C>(repository, index), inserted };
}

template<typename C, typename F, typename T>
DenotationView<C> evaluate(const BasicConstructorRepository<F>& repository,
                           zub::Index<Constructor<F, C>> index,
                           const EvaluationContext<F, T>& context,
                           DistanceBuffers& buffers)
{
    require_context_over(repository, context);
    const PlainFrame<EvaluationContext<F, T>> frame(context, buffers);
    auto working = compute_denotation(repository, index, frame);
    return intern_denotation(*working, context.builder, context.denotation_repository).first;
}

}
