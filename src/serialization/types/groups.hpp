#pragma once

// The groups of the native type list that have members, each declared by its
// family's unit in this folder; native_types.cpp joins them in their order.

#include "serialization/native_type.hpp"

#include <span>

namespace zub::serialization::types
{

/// The Base family's constructors.
std::span<NativeType const* const> base_constructor_types();

/// The planning formalism's symbols, then its relation bindings.
std::span<NativeType const* const> formalism_types();

}
