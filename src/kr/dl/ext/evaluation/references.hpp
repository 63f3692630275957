#pragma once

// The kind functions of the Ext reference kinds: the register kinds read a
// slot of the context's registers, the argument kinds copy a call argument
// of the context. They take the Ext context's frame; the dispatch of the
// generic engine finds them through the frame's namespace.

#include "kr/dl/ext/evaluation/context.hpp"
#include "kr/dl/ext/kinds.hpp"
#include "kr/dl/semantics/evaluate_values.hpp"
#include "kr/dl/semantics/frame.hpp"

#include <algorithm>
#include <cstddef>
#include <cstdint>

namespace talvo::kr::dl::semantics
{

/// The identifier of the declaration that the reference kind record `record`
/// names.
template<typename K, typename F>
std::uint32_t referenced_identifier(const BasicConstructorRepository<F>& repository, const zub::Data<K>& record)
{
    return repository[record.reference].identifier.value;
}

/// The object in the concept register slot that the declaration names, or
/// the empty set for an empty slot. An object at or above the object count is
/// no object of the state's task and gives the empty set.
template<typename F, typename Frame>
PooledDenotation<ConceptTag> evaluate_kind(const BasicConstructorRepository<F>& repository, const zub::Data<Concept<F, RegisterTag>>& record, const Frame& frame)
{
    auto result = frame.template acquire<ConceptTag>();
    const auto slot = check_register_identifier<ConceptTag>(referenced_identifier(repository, record));
    if (const auto& object = frame.context().registers.concepts[slot])
    {
        set_if_below_size(result->bits(), object->get_index().value);
    }
    return result;
}

/// The pair (first, second) in the role register slot that the declaration
/// names, or the empty role for an empty slot. A pair with an object at or
/// above the object count gives the empty role.
template<typename F, typename Frame>
PooledDenotation<RoleTag> evaluate_kind(const BasicConstructorRepository<F>& repository, const zub::Data<Role<F, RegisterTag>>& record, const Frame& frame)
{
    auto result = frame.template acquire<RoleTag>();
    const auto slot = check_register_identifier<RoleTag>(referenced_identifier(repository, record));
    if (const auto& pair = frame.context().registers.roles[slot])
    {
        const auto rows = result->rows();
        const std::uint64_t first = pair->first.get_index().value;
        if (first < rows.size())
        {
            set_if_below_size(rows.row(first), pair->second.get_index().value);
        }
    }
    return result;
}

/// The call argument of category C that the argument kind record `record`
/// names; its identifier is checked against the context's arguments.
template<typename C, typename K, typename F, typename Frame>
const DenotationView<C>& referenced_argument(const BasicConstructorRepository<F>& repository, const zub::Data<K>& record, const Frame& frame)
{
    const auto& arguments = frame.context().arguments;
    return arguments.template of<C>()[check_argument_identifier<C>(arguments, referenced_identifier(repository, record))];
}

/// A copy of the words of a concept or role call argument, read through the
/// argument's own repository; std::invalid_argument "BitsetSpan operands
/// must have the same size." when its object count is not the state's.
template<typename C, typename K, typename F, typename Frame>
PooledDenotation<C> copy_argument(const BasicConstructorRepository<F>& repository, const zub::Data<K>& record, const Frame& frame)
{
    const auto& argument = referenced_argument<C>(repository, record, frame);
    const auto& stored = argument.get_data();
    if (stored.size != frame.object_count())
    {
        zub::throw_bitset_size_mismatch();
    }
    auto result = frame.context().builder.template acquire_denotation_for_overwrite<C>(frame.object_count());
    const auto words = argument.get_repository().get_words(stored.words);
    const auto copied = std::min(words.size(), result->words.size());
    std::copy_n(words.begin(), copied, result->words.begin());
    std::fill(result->words.begin() + static_cast<std::ptrdiff_t>(copied), result->words.end(), 0);
    return result;
}

/// A copy of the concept call argument that the declaration names.
template<typename F, typename Frame>
PooledDenotation<ConceptTag> evaluate_kind(const BasicConstructorRepository<F>& repository, const zub::Data<Concept<F, ArgumentTag<ConceptTag>>>& record, const Frame& frame)
{
    return copy_argument<ConceptTag>(repository, record, frame);
}

/// A copy of the role call argument that the declaration names.
template<typename F, typename Frame>
PooledDenotation<RoleTag> evaluate_kind(const BasicConstructorRepository<F>& repository, const zub::Data<Role<F, ArgumentTag<RoleTag>>>& record, const Frame& frame)
{
    return copy_argument<RoleTag>(repository, record, frame);
}

/// The value of the boolean call argument that the declaration names.
template<typename F, typename Frame>
PooledDenotation<BooleanTag> evaluate_kind(const BasicConstructorRepository<F>& repository, const zub::Data<Boolean<F, ArgumentTag<BooleanTag>>>& record, const Frame& frame)
{
    const bool value = referenced_argument<BooleanTag>(repository, record, frame).get_data().value;
    return working_value<BooleanTag>(frame, value);
}

/// The value of the numerical call argument that the declaration names,
/// the infinite value included.
template<typename F, typename Frame>
PooledDenotation<NumericalTag> evaluate_kind(const BasicConstructorRepository<F>& repository, const zub::Data<Numerical<F, ArgumentTag<NumericalTag>>>& record, const Frame& frame)
{
    const std::uint32_t value = referenced_argument<NumericalTag>(repository, record, frame).get_data().value;
    return working_value<NumericalTag>(frame, value);
}

// The Ext family's kinds on the plain road over ground states, compiled once
// (evaluation_ground.cpp) for native code that runs them itself.
using ExtGroundPlainFrame = PlainFrame<EvaluationContext<ExtFamilyTag, qel::GroundTag>>;
extern template PooledDenotation<ConceptTag> compute_denotation(const BasicConstructorRepository<ExtFamilyTag>&, zub::Index<Constructor<ExtFamilyTag, ConceptTag>>, const ExtGroundPlainFrame&);
extern template PooledDenotation<RoleTag> compute_denotation(const BasicConstructorRepository<ExtFamilyTag>&, zub::Index<Constructor<ExtFamilyTag, RoleTag>>, const ExtGroundPlainFrame&);
extern template PooledDenotation<BooleanTag> compute_denotation(const BasicConstructorRepository<ExtFamilyTag>&, zub::Index<Constructor<ExtFamilyTag, BooleanTag>>, const ExtGroundPlainFrame&);
extern template PooledDenotation<NumericalTag> compute_denotation(const BasicConstructorRepository<ExtFamilyTag>&, zub::Index<Constructor<ExtFamilyTag, NumericalTag>>, const ExtGroundPlainFrame&);

}
