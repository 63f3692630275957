#pragma once

// The binding runtime asked about the class bound to a native type by the
// type's `std::type_info`, whichever module of the package bound it: what
// code that knows a type only at run time needs. The runtime's internal calls
// stay here, where a nanobind upgrade looks for them.

#include <nanobind/nanobind.h>

#include <cstdint>
#include <typeinfo>

namespace zub::python
{
namespace nb = nanobind;

/// The class bound to `type`, or an invalid handle (borrowed).
inline nb::handle bound_class_of(const std::type_info& type) noexcept { return NB_CALL(nb_type_lookup)(NB_CTX, &type); }

/// Whether `value` is an instance of the class bound to `type` or of a
/// subclass (for an enumeration: a member of it).
inline bool is_bound_instance(nb::handle value, const std::type_info& type) noexcept
{
    return NB_CALL(nb_type_isinstance)(NB_CTX, value.ptr(), &type);
}

/// Raises the Python error that a failed call into the runtime left, or the
/// runtime's cast error when it left none.
[[noreturn]] inline void raise_failed_conversion() { nb::detail::raise_python_or_cast_error(); }

/// The C++ object that `value`, an instance of the class bound to `type`,
/// holds in place, without implicit conversion; `raise_failed_conversion`
/// when it holds none.
inline void* bound_instance_pointer(nb::handle value, const std::type_info& type)
{
    void* held = nullptr;
    if (!NB_CALL(nb_type_get)(NB_CTX, &type, value.ptr(), 0, nullptr, &held))
        raise_failed_conversion();
    return held;
}

/// The value of `value`, a member of the enumeration bound to `type`;
/// `raise_failed_conversion` when it is none.
inline std::int64_t enumerator_value_of(nb::handle value, const std::type_info& type)
{
    std::int64_t number = 0;
    if (!NB_CALL(enum_from_python)(NB_CTX, &type, value.ptr(), &number, 0))
        raise_failed_conversion();
    return number;
}

}
