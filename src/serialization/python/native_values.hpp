#pragma once

// What the serialization functions ask the binding runtime about a native
// type, by its `std::type_info`, whoever registered its class: no code per
// type.

#include "serialization/native_type.hpp"

#include <nanobind/nanobind.h>

#include <cstdint>
#include <exception>
#include <memory>
#include <string_view>
#include <utility>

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

/// A `str` without a UTF-8 form (it holds a lone surrogate), met by
/// `utf8_of`: it holds the interpreter's UnicodeEncodeError, which whoever
/// knows where the text was raises with that place named (`raise_at`).
/// Made, copied and destroyed with the interpreter lock held.
class UnencodableText : public std::exception
{
public:
    explicit UnencodableText(nb::object error) noexcept : m_error(std::move(error)) {}

    const char* what() const noexcept override { return "str without a UTF-8 form"; }

    /// Raises the UnicodeEncodeError as `nb::python_error`, its reason
    /// followed by the place: `format`, a `PyUnicode_FromFormat` text with
    /// two `%R`, filled with `subject` (a `str`) and the table's name, as
    /// "in the value of column 'a' of table 't'".
    [[noreturn]] void raise_at(const char* format, nb::handle subject, std::string_view table) const;

private:
    nb::object m_error;
};

/// The UTF-8 text of a `str` (or subclass instance); `UnencodableText` for a
/// string without one, the interpreter's error as `nb::python_error` for any
/// other failure. Valid while `text` lives.
std::string_view utf8_of(nb::handle text);

}
