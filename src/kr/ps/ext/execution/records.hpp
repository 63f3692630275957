#pragma once

// The records that say where a module-program execution stands: the objects
// of a frame's registers, the denotations passed to a frame's module, one
// call frame, and an execution state. They are interned in an execution
// repository, by this module and by the kr library alike, so their layout,
// hashing and equality are this one definition.
//
// Hashing: a record folds its members, its own index excluded, into a seed
// equal to their number; an index hashes as a one-member record, an optional
// to 0 when absent and to the fold of its value's hash into 1 when present, a
// pair of objects to the fold of both hashes into 0, a list of indices and the
// array of a register kind to the fold of their entries into their length
// (0 for an empty list). The value bytes of an absent optional take no part.

#include "foundation/data.hpp"
#include "foundation/formalism/object.hpp"
#include "foundation/hash.hpp"
#include "foundation/index.hpp"
#include "foundation/offset_variant.hpp"
#include "foundation/offset_vector.hpp"
#include "kr/dl/category_tags.hpp"
#include "kr/dl/semantics/denotations.hpp"
#include "kr/ps/index_list.hpp"
#include "kr/ps/policy_types.hpp"
#include "kr/ps/records.hpp"
#include "qel/planning/declarations.hpp"
#include "qel/tags.hpp"

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <tuple>

namespace talvo::kr::ps::ext
{

struct RegisterValues;
struct CallArguments;
struct CallStack;
template<typename T>
struct ExecutionState;

/// Whether an execution state waits for its module's next internal step or
/// for the planning task's next action.
enum class ExecutionPhase : std::uint8_t
{
    INTERNAL = 0,
    EXTERNAL = 1,
};

/// "INTERNAL" or "EXTERNAL"; `std::invalid_argument` "invalid
/// ExecutionPhase" for any other value.
std::string_view to_string(ExecutionPhase phase);

/// The number of registers of each kind (identifiers 0 to 3).
inline constexpr std::size_t register_count = 4;

using ObjectIndex = zub::Index<zub::formalism::Object<qel::formalism::ObjectTag>>;

/// The two objects a role register holds.
struct ObjectPair
{
    ObjectIndex first;
    ObjectIndex second;

    friend bool operator==(const ObjectPair&, const ObjectPair&) = default;
};

/// The slots of one register kind. Slots are equal when both are absent or
/// both hold equal values.
template<typename Value>
struct RegisterSlots
{
    std::array<zub::Optional<Value>, register_count> slots;

    zub::Optional<Value>& operator[](std::size_t i) noexcept { return slots[i]; }
    const zub::Optional<Value>& operator[](std::size_t i) const noexcept { return slots[i]; }

    void reset() noexcept
    {
        for (auto& slot : slots)
        {
            slot.reset();
        }
    }

    friend bool operator==(const RegisterSlots&, const RegisterSlots&) = default;

    /// Slots hold plain numbers: nothing beyond the record's own bytes.
    template<typename Image>
    friend void write_payload(const RegisterSlots&, Image&, std::size_t)
    {
    }
};

inline std::uint64_t hash_slot_value(ObjectIndex object) noexcept { return zub::Hash<ObjectIndex> {}(object); }

inline std::uint64_t hash_slot_value(const ObjectPair& pair) noexcept
{
    std::uint64_t seed = 0;
    zub::hash_combine(seed, hash_slot_value(pair.first));
    zub::hash_combine(seed, hash_slot_value(pair.second));
    return seed;
}

template<typename Value>
std::uint64_t hash_register_slots(const RegisterSlots<Value>& registers) noexcept
{
    std::uint64_t seed = register_count;
    for (const auto& slot : registers.slots)
    {
        std::uint64_t slot_hash = 0;
        if (slot.has_value())
        {
            slot_hash = 1;
            zub::hash_combine(slot_hash, hash_slot_value(*slot));
        }
        zub::hash_combine(seed, slot_hash);
    }
    return seed;
}

/// An optional index: 0 when absent, the fold of the index hash into 1 when present.
template<typename X>
std::uint64_t hash_optional_index(const zub::Optional<zub::Index<X>>& value) noexcept
{
    if (!value.has_value())
    {
        return 0;
    }
    std::uint64_t seed = 1;
    zub::hash_combine(seed, zub::Hash<zub::Index<X>> {}(*value));
    return seed;
}

template<typename C>
using DenotationIndexList = zub::Vector<zub::Index<kr::dl::semantics::Denotation<C>>>;

}

namespace zub
{

/// The objects held by a frame's registers: slot i of each array belongs to
/// the register with identifier i.
template<>
struct Data<talvo::kr::ps::ext::RegisterValues>
{
    Index<talvo::kr::ps::ext::RegisterValues> index;
    talvo::kr::ps::ext::RegisterSlots<talvo::kr::ps::ext::ObjectIndex> concept_values;
    talvo::kr::ps::ext::RegisterSlots<talvo::kr::ps::ext::ObjectPair> role_values;

    auto identifying_members() const noexcept { return std::tie(concept_values, role_values); }

    std::uint64_t record_hash() const noexcept
    {
        std::uint64_t seed = 2;
        hash_combine(seed, talvo::kr::ps::ext::hash_register_slots(concept_values));
        hash_combine(seed, talvo::kr::ps::ext::hash_register_slots(role_values));
        return seed;
    }
};

/// The denotations passed to a frame's module, per category in argument
/// order: the position of an argument is its identifier, so the lists keep
/// their order and their repetitions.
template<>
struct Data<talvo::kr::ps::ext::CallArguments>
{
    Index<talvo::kr::ps::ext::CallArguments> index;
    talvo::kr::ps::ext::DenotationIndexList<talvo::kr::dl::ConceptTag> concept_arguments;
    talvo::kr::ps::ext::DenotationIndexList<talvo::kr::dl::RoleTag> role_arguments;
    talvo::kr::ps::ext::DenotationIndexList<talvo::kr::dl::BooleanTag> boolean_arguments;
    talvo::kr::ps::ext::DenotationIndexList<talvo::kr::dl::NumericalTag> numerical_arguments;

    auto identifying_members() const noexcept { return std::tie(concept_arguments, role_arguments, boolean_arguments, numerical_arguments); }

    std::uint64_t record_hash() const noexcept
    {
        using talvo::kr::ps::hash_index_list;
        std::uint64_t seed = 4;
        hash_combine(seed, hash_index_list(concept_arguments));
        hash_combine(seed, hash_index_list(role_arguments));
        hash_combine(seed, hash_index_list(boolean_arguments));
        hash_combine(seed, hash_index_list(numerical_arguments));
        return seed;
    }
};

/// One call frame: the module executed in it, that module's memory state,
/// the frame's registers and arguments, and the calling frame (absent for the
/// outermost frame). A caller is interned before the frames it calls, so its
/// index is below theirs.
template<>
struct Data<talvo::kr::ps::ext::CallStack>
{
    Index<talvo::kr::ps::ext::CallStack> index;
    Index<talvo::kr::ps::ext::Module> module;
    Index<talvo::kr::ps::ext::MemoryState> memory_state;
    Index<talvo::kr::ps::ext::RegisterValues> registers;
    Index<talvo::kr::ps::ext::CallArguments> arguments;
    Optional<Index<talvo::kr::ps::ext::CallStack>> caller;

    auto identifying_members() const noexcept { return std::tie(module, memory_state, registers, arguments, caller); }

    std::uint64_t record_hash() const noexcept
    {
        std::uint64_t seed = 5;
        hash_combine(seed, Hash<Index<talvo::kr::ps::ext::Module>> {}(module));
        hash_combine(seed, Hash<Index<talvo::kr::ps::ext::MemoryState>> {}(memory_state));
        hash_combine(seed, Hash<Index<talvo::kr::ps::ext::RegisterValues>> {}(registers));
        hash_combine(seed, Hash<Index<talvo::kr::ps::ext::CallArguments>> {}(arguments));
        hash_combine(seed, talvo::kr::ps::ext::hash_optional_index(caller));
        return seed;
    }
};

/// Where an execution stands: the program, the planning state (an index of
/// the task's state repository), the innermost frame and the phase. A new
/// working record is in the external phase.
template<typename T>
struct Data<talvo::kr::ps::ext::ExecutionState<T>>
{
    Index<talvo::kr::ps::ext::ExecutionState<T>> index;
    Index<talvo::kr::ps::ext::ModuleProgram> program;
    Index<qel::planning::State<T>> state;
    Index<talvo::kr::ps::ext::CallStack> call_stack;
    talvo::kr::ps::ext::ExecutionPhase phase = talvo::kr::ps::ext::ExecutionPhase::EXTERNAL;

    auto identifying_members() const noexcept { return std::tie(program, state, call_stack, phase); }

    std::uint64_t record_hash() const noexcept
    {
        std::uint64_t seed = 4;
        hash_combine(seed, Hash<Index<talvo::kr::ps::ext::ModuleProgram>> {}(program));
        hash_combine(seed, Hash<Index<qel::planning::State<T>>> {}(state));
        hash_combine(seed, Hash<Index<talvo::kr::ps::ext::CallStack>> {}(call_stack));
        hash_combine(seed, Hash<talvo::kr::ps::ext::ExecutionPhase> {}(phase));
        return seed;
    }
};

}
