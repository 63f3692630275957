#pragma once

#include "serialization/native_type.hpp"

#include <span>

namespace zub::serialization
{

/// The native type list in its fixed order: the declarations of the groups
/// below, group after group, each group in the order its family gives. Table
/// types, types without a table and enumerations stand where their group puts
/// them; the table-type order is this order without the other two kinds. The
/// Python dispatches, the projection-value test, `Fields` and the overloads of
/// `register_table` walk it from the front on every use.
///
/// Groups, in order: Base constructors; Ext constructors and declarations;
/// Uns constructors; denotations; Base, Ext and Uns policy types; execution
/// records; graph labels; graphs; planning formalism symbols, then relation
/// bindings; inline data values; planning states; planning values;
/// enumerations. A family adds its group in native_types.cpp, in its place.
std::span<NativeType const* const> native_types();

}
