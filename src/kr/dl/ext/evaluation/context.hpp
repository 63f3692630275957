#pragma once

// The evaluation context of the Ext family: the state, builder and denotation
// repository of every family, plus the register values and the call
// arguments of the current module call, which the Ext reference kinds read.

#include "kr/dl/category_tags.hpp"
#include "kr/dl/ext/errors.hpp"
#include "kr/dl/semantics/denotation_views.hpp"
#include "kr/dl/semantics/evaluation_context.hpp"
#include "kr/families.hpp"

#include <array>
#include <optional>
#include <span>
#include <string_view>
#include <type_traits>
#include <utility>

namespace talvo::kr::dl::semantics
{

/// The word that names category C in messages: "concept", "role",
/// "boolean", "numerical".
template<typename C>
constexpr std::string_view category_word() noexcept
{
    const std::string_view boolean = "boolean";
    const std::string_view numerical = "numerical";
    const std::string_view concept_ = "concept";
    const std::string_view role = "role";
    return by_category<C>(boolean, numerical, concept_, role);
}

/// The register values of a module call: four concept slots (register
/// identifiers 0 to 3), each an object or nothing, and four role slots, each
/// a pair (first, second) or nothing. Only the objects' indices are read.
struct ContextRegisters
{
    static constexpr std::uint32_t count = 4;

    std::array<std::optional<ObjectView>, count> concepts;
    std::array<std::optional<std::pair<ObjectView, ObjectView>>, count> roles;
};

/// The call arguments of a module call, per category: element k of a span
/// is the argument whose identifier is k. The spans own nothing: whoever
/// makes a context keeps the denotations they name, and their repositories,
/// alive and unchanged while the context is used. An element may belong to
/// another denotation repository than the context's.
struct ContextArguments
{
    std::span<const DenotationView<ConceptTag>> concepts;
    std::span<const DenotationView<RoleTag>> roles;
    std::span<const DenotationView<BooleanTag>> booleans;
    std::span<const DenotationView<NumericalTag>> numericals;

    template<typename C>
    std::span<const DenotationView<C>> of() const noexcept
    {
        return by_category<C>(booleans, numericals, concepts, roles);
    }
};

/// The Ext context: what every family's context holds, then the registers
/// (held by value) and the call arguments (spans copied, not their
/// elements). It checks nothing; the kinds that read a slot or an argument
/// check its identifier. Copies read the same registers and spans.
template<typename T>
class EvaluationContext<ExtFamilyTag, T> : public BaseEvaluationContext<T>
{
public:
    /// A context on `state`; with no registers and no arguments given, all
    /// eight register slots and all four argument spans are empty.
    EvaluationContext(StateView<T> state,
                      Builder& builder,
                      DenotationRepository& denotation_repository,
                      const ContextArguments& arguments = {},
                      const ContextRegisters& registers = {}) :
        BaseEvaluationContext<T>(std::move(state), builder, denotation_repository),
        registers(registers),
        arguments(arguments)
    {
    }

    ContextRegisters registers;
    ContextArguments arguments;
};

/// The identifier of a register of category C, when it names one of the
/// four slots; std::out_of_range "<category> register identifier <i> is out
/// of range; max registers is 4." otherwise.
template<typename C>
std::uint32_t check_register_identifier(std::uint32_t identifier)
{
    if (identifier >= ContextRegisters::count)
    {
        throw_register_slot_out_of_range(category_word<C>(), identifier, ContextRegisters::count);
    }
    return identifier;
}

/// The identifier of a call argument of category C, when `arguments` has
/// it; std::out_of_range "<category> argument identifier <i> is out of
/// range; argument count is <k>." otherwise.
template<typename C>
std::uint64_t check_argument_identifier(const ContextArguments& arguments, std::uint32_t identifier)
{
    const std::uint64_t position = identifier;
    const auto count = arguments.of<C>().size();
    if (position >= count)
    {
        throw_argument_out_of_range(category_word<C>(), position, count);
    }
    return position;
}

}
