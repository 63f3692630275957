#pragma once

// The records of module-program execution: the register values, call
// arguments, call stacks and execution states of each tag, viewed over the
// execution repository of that tag, are table types (the four ground ones,
// then the four lifted ones), declared once over the tag in execution.cpp;
// and the execution phase is an enumeration, written as its name.

#include "foundation/type_list.hpp"
#include "foundation/view.hpp"
#include "kr/ps/ext/execution/execution_repository.hpp"
#include "serialization/native_type.hpp"
#include "serialization/types/enumerations.hpp"

#include <array>
#include <cstddef>
#include <type_traits>

namespace zub::serialization::types
{

/// The records of tag T in native-type order.
template<typename T>
using ExecutionRecords =
    TypeList<talvo::kr::ps::ext::RegisterValues, talvo::kr::ps::ext::CallArguments, talvo::kr::ps::ext::CallStack, talvo::kr::ps::ext::ExecutionState<T>>;

template<typename X, typename T>
using ExecutionView = View<Index<X>, talvo::kr::ps::ext::ExecutionRepository<T>>;

/// Where the declarations of tag T start in `execution_declarations`.
template<typename T>
inline constexpr std::size_t execution_tag_offset = std::is_same_v<T, qel::GroundTag> ? 0 : ExecutionRecords<T>::size;

extern std::array<NativeType, 2 * ExecutionRecords<qel::GroundTag>::size> const execution_declarations;

template<typename X, typename T>
inline constexpr bool is_execution_record_v =
    (std::is_same_v<T, qel::GroundTag> || std::is_same_v<T, qel::LiftedTag>) && type_list_position_v<X, ExecutionRecords<T>> < ExecutionRecords<T>::size;

}

namespace zub::serialization
{
template<typename X, typename T>
    requires types::is_execution_record_v<X, T>
inline constexpr NativeType const* declaration_of<types::ExecutionView<X, T>> =
    &types::execution_declarations[types::execution_tag_offset<T> + type_list_position_v<X, types::ExecutionRecords<T>>];

template<>
inline constexpr NativeType const* declaration_of<talvo::kr::ps::ext::ExecutionPhase> = &types::execution_phase;
}
