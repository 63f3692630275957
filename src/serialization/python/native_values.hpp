#pragma once

// What the serialization functions ask the binding runtime about a native
// type, by its `std::type_info`, whoever registered its class: no code per
// type.

#include "serialization/native_type.hpp"

#include <nanobind/nanobind.h>

#include <cstdint>
#include <memory>
#include <string_view>

namespace zub::python
{
namespace nb = nanobind;
using serialization::NativeType;

/// The class bound to the type, or an invalid handle (borrowed).
nb::handle bound_class(NativeType const& type) noexcept;

/// The class bound to the type; `throw_class_missing` when there is none.
nb::handle required_class(NativeType const& type);

/// Whether `value` is an instance of the class bound to the type or of a
/// subclass (for an enumeration: a member of it).
bool is_instance(nb::handle value, NativeType const& type) noexcept;

/// The native value that `value`, an instance of the type's class, holds, in
/// place; an enumerator is read into `byte`, whose address comes back. The
/// binding runtime's cast error when it does not convert.
void const* native_value(nb::handle value, NativeType const& type, std::uint8_t& byte);

/// A handle that keeps `value` alive, for the registry to hold as the owner
/// of what the native value refers into; it is released with the interpreter
/// lock held, as registries are destroyed.
std::shared_ptr<void const> owner_of(nb::handle value);

/// The UTF-8 text of a `str` (or subclass instance); the binding runtime's
/// cast error for a string without one. Valid while `text` lives.
std::string_view utf8_of(nb::handle text);

}
