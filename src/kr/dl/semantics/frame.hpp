#pragma once

// The frame of one top-level evaluation, which every kind function receives:
// the context, the distance buffers of the call and the object count n, a
// working denotation of any category on request, and each child's
// denotation. Kind functions are written once against it; a frame type
// decides how children are obtained (the plain frame computes them as
// working values, given back when the caller drops them).

#include "foundation/stack_room.hpp"
#include "kr/dl/constructor_repository.hpp"
#include "kr/dl/semantics/builder.hpp"
#include "kr/dl/semantics/denotation_views.hpp"
#include "kr/dl/semantics/evaluate.hpp"
#include "kr/dl/semantics/planning_state.hpp"

#include <cstdint>
#include <span>

namespace talvo::kr::dl::semantics
{

/// The working denotation of the constructor `index` names: its category
/// record looked up, its kind's function run. Nothing is interned. An empty
/// category record raises std::runtime_error "variant::apply: no value"; a
/// missing one std::out_of_range; a constructor that the thread's stack has
/// no room left for `zub::StackExhausted`. On a throw every working
/// denotation taken so far is back in its pool.
template<typename F, typename C, typename Frame>
PooledDenotation<C> compute_denotation(const BasicConstructorRepository<F>& repository, zub::Index<Constructor<F, C>> index, const Frame& frame);

/// What every frame holds. The object count is read once, when the frame is
/// made, since it is the same for every constructor of one evaluation. The
/// room of the stack of the thread that evaluates is the caller's, made on
/// that thread and outliving the frame: one for many evaluations reads what
/// the thread knows of its stack once for all of them.
template<typename Context>
class EvaluationFrame
{
public:
    EvaluationFrame(const Context& context, DistanceBuffers& buffers, const zub::StackRoom& stack_room) :
        m_context(&context),
        m_buffers(&buffers),
        m_stack_room(&stack_room),
        m_object_count(context.get_object_count())
    {
    }

    const Context& context() const noexcept { return *m_context; }
    const auto& state() const noexcept { return m_context->get_state(); }
    DistanceBuffers& buffers() const noexcept { return *m_buffers; }
    std::uint32_t object_count() const noexcept { return m_object_count; }

    /// Throws `zub::StackExhausted` where the thread's stack has too little
    /// room left for the evaluation of one more constructor.
    void require_stack_room() const { zub::require_stack_room(*m_stack_room); }

    /// A working denotation of category C over the n objects, all bits clear.
    template<typename C>
    PooledDenotation<C> acquire() const
    {
        return m_context->builder.template acquire_denotation<C>(m_object_count);
    }

    /// A working concept or role over the n objects whose words hold
    /// unspecified values, for a kind that writes every word before it reads
    /// any.
    template<typename C>
    PooledDenotation<C> acquire_for_overwrite() const
    {
        return m_context->builder.template acquire_denotation_for_overwrite<C>(m_object_count);
    }

private:
    const Context* m_context;
    DistanceBuffers* m_buffers;
    const zub::StackRoom* m_stack_room;
    std::uint32_t m_object_count;
};

/// The frame of the plain road: children are working denotations.
template<typename Context>
class PlainFrame : public EvaluationFrame<Context>
{
public:
    using EvaluationFrame<Context>::EvaluationFrame;

    template<typename F, typename C>
    PooledDenotation<C> child(const BasicConstructorRepository<F>& repository, zub::Index<Constructor<F, C>> index) const
    {
        return compute_denotation(repository, index, *this);
    }
};

/// Every word of a concept or role denotation (working or interned).
template<typename Denotation>
std::span<const std::uint32_t> all_words(const Denotation& denotation)
{
    if constexpr (requires { concept_bits(denotation); })
    {
        return words_of(concept_bits(denotation));
    }
    else
    {
        return words_of(role_rows(denotation));
    }
}

/// What the atomic kind tags read: `AtomicStateTag<S>` the atoms of
/// predicate kind S that hold in the state (from the context's lists),
/// complemented for a false polarity; `AtomicGoalTag<S>` the atoms the goal
/// names with the record's polarity (from the builder's lists of the task's
/// goal), never complemented. `for_each_atom`
/// calls `visit(objects)` with the objects of each atom of the predicate, in
/// argument order, while it returns true.
template<typename K>
struct AtomicKind;

template<typename S>
struct AtomicKind<AtomicStateTag<S>>
{
    using Predicate = S;
    static constexpr bool complements = true;

    template<typename Frame, typename Visit>
    static void for_each_atom(const Frame& frame, zub::Index<qel::formalism::Predicate<S>> predicate, bool, Visit&& visit)
    {
        const auto atoms = frame.context().template get_state_atoms<S>(predicate.value);
        for (std::uint64_t k = 0; k < atoms.size() && visit(atoms[k]); ++k)
        {
        }
    }
};

template<typename S>
struct AtomicKind<AtomicGoalTag<S>>
{
    using Predicate = S;
    static constexpr bool complements = false;

    template<typename Frame, typename Visit>
    static void for_each_atom(const Frame& frame, zub::Index<qel::formalism::Predicate<S>> predicate, bool polarity, Visit&& visit)
    {
        const auto atoms = frame.context().builder.goal_atoms().template get<S>(frame.state(), polarity, predicate.value);
        for (std::uint64_t k = 0; k < atoms.size() && visit(atoms[k]); ++k)
        {
        }
    }
};

template<typename K>
concept AtomicKindTag = requires { AtomicKind<K>::complements; };

/// The word-wise operation of the intersection and union kinds of concepts
/// and roles: and, or.
template<typename K>
struct SetOperation;
template<>
struct SetOperation<IntersectionTag>
{
    std::uint32_t operator()(std::uint32_t lhs, std::uint32_t rhs) const noexcept { return lhs & rhs; }
};
template<>
struct SetOperation<UnionTag>
{
    std::uint32_t operator()(std::uint32_t lhs, std::uint32_t rhs) const noexcept { return lhs | rhs; }
};

template<typename K>
concept SetOperationTag = requires { SetOperation<K> {}; };

/// Adds argument 0 of an atom given by its objects to the bit set of `bits`
/// through `words`, an accumulator over its words; an atom without arguments
/// or an object at or above the size adds nothing.
[[gnu::always_inline]] inline void add_first_argument(zub::BitsetSpan bits, WordAccumulator& words, std::span<const std::uint32_t> objects)
{
    if (!objects.empty() && objects[0] < bits.size())
    {
        words.set(objects[0] / 32, objects[0] % 32);
    }
}

/// Adds the pair (argument 0, argument 1) of an atom given by its objects;
/// an atom with fewer than two arguments and a pair with an object at or
/// above n add nothing.
[[gnu::always_inline]] inline void add_first_pair(RoleRows rows, std::span<const std::uint32_t> objects)
{
    if (objects.size() >= 2 && objects[0] < rows.size())
    {
        set_if_below_size(rows.row(objects[0]), objects[1]);
    }
}

/// The object of index `object` in the planning repository whose objects the
/// constructors of `repository` name; std::out_of_range "Symbol index not
/// found in any repository layer." when no layer holds it.
template<typename F>
void require_object(const BasicConstructorRepository<F>& repository, ObjectIndex object)
{
    resolve_object(repository.get_formalism_repository().get(), object.value);
}

}
