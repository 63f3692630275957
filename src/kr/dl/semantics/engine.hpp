#pragma once

// The evaluation engine, generic over the family and the state tag: the
// dispatch from a category record to its kind's function, run on the kind
// record (both looked up once per builder and remembered), the interning of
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

#include <cstdint>
#include <type_traits>
#include <utility>

namespace talvo::kr::dl::semantics
{

namespace detail
{
/// Runs the function of the kind whose position among `Kind, Rest...` (the
/// indices of the kinds) is `alternative` on the kind record `record`.
template<typename F, typename C, typename Frame, typename Kind, typename... Rest>
[[gnu::always_inline]] inline PooledDenotation<C> run_resolved_kind(const BasicConstructorRepository<F>& repository, std::uint8_t alternative, const void* record, const Frame& frame)
{
    if constexpr (sizeof...(Rest) != 0)
    {
        if (alternative != 0)
        {
            return run_resolved_kind<F, C, Frame, Rest...>(repository, static_cast<std::uint8_t>(alternative - 1), record, frame);
        }
    }
    return evaluate_kind(repository, *static_cast<const zub::Data<typename Kind::Tag>*>(record), frame);
}

/// `run_resolved_kind` over the alternatives of a category record's variant.
template<typename Variant>
struct ResolvedDispatch;
template<typename... Kinds>
struct ResolvedDispatch<zub::Variant<Kinds...>>
{
    template<typename F, typename C, typename Frame>
    [[gnu::always_inline]] static PooledDenotation<C> run(const BasicConstructorRepository<F>& repository, ResolvedKind resolved, const Frame& frame)
    {
        return run_resolved_kind<F, C, Frame, Kinds...>(repository, static_cast<std::uint8_t>(resolved.alternative - 1), resolved.record, frame);
    }
};

/// What the first evaluation of a constructor through a builder does first:
/// its category record and kind record looked up (and their errors raised),
/// both remembered. Out of line, so that the first evaluation of a tree
/// takes no more stack along its depth than the later ones.
template<typename F, typename C, typename Frame>
[[gnu::noinline]] void resolve_kind(const BasicConstructorRepository<F>& repository, zub::Index<Constructor<F, C>> index, const Frame& frame)
{
    const auto& variant = repository[index].variant;
    variant.apply(
        [&](const auto& kind)
        {
            const auto& record = repository[kind];
            auto& kinds = frame.context().builder.resolved_kinds().template of<C>(repository);
            if (kinds.size() <= index.value)
            {
                kinds.resize(index.value + std::uint64_t { 1 });
            }
            kinds[index.value] = ResolvedKind { &record, static_cast<std::uint8_t>(variant.index() + 1) };
        });
}

/// `compute_denotation` in place, for a step that recurses through a
/// function of its own (the cached road's miss): one frame per level then
/// holds the step whole.
template<typename F, typename C, typename Frame>
[[gnu::always_inline]] inline PooledDenotation<C> compute_resolved(const BasicConstructorRepository<F>& repository, zub::Index<Constructor<F, C>> index, const Frame& frame)
{
    frame.require_stack_room();
    // The same vector before and after the resolution: the repository is the
    // one served last throughout.
    auto& kinds = frame.context().builder.resolved_kinds().template of<C>(repository);
    if (index.value >= kinds.size() || kinds[index.value].alternative == 0) [[unlikely]]
    {
        resolve_kind(repository, index, frame);
    }
    using Variant = std::remove_cvref_t<decltype(repository[index].variant)>;
    return ResolvedDispatch<Variant>::template run<F, C>(repository, kinds[index.value], frame);
}
}

/// The kind function runs on the kind record remembered for the constructor,
/// resolved first when it is met for the first time.
template<typename F, typename C, typename Frame>
PooledDenotation<C> compute_denotation(const BasicConstructorRepository<F>& repository, zub::Index<Constructor<F, C>> index, const Frame& frame)
{
    return detail::compute_resolved(repository, index, frame);
}

/// Interns the value of a working denotation into `repository` (concept and
/// role words first into its word pool) through a key from `builder`, and
/// writes the index into the working denotation. Returns the view and whether
/// a new record was added. The key goes back on every path; a failed insert
/// leaves the record set as it was (a word vector already stored stays).
template<typename C>
[[gnu::always_inline]] inline std::pair<DenotationView<C>, bool> intern_denotation(WorkingDenotation<C>& working, Builder& builder, DenotationRepository& repository)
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
    const zub::StackRoom stack_room;
    const PlainFrame<EvaluationContext<F, T>> frame(context, buffers, stack_room);
    auto working = compute_denotation(repository, index, frame);
    return intern_denotation(*working, context.builder, context.denotation_repository).first;
}

}
