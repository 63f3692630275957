#pragma once

#include "foundation/python/class_recipe.hpp"
#include "foundation/python/class_triple.hpp"
#include "foundation/python/duration_caster.hpp"

#include <nanobind/nanobind.h>
#include <nanobind/stl/optional.h>

#include <chrono>
#include <cstdint>
#include <optional>
#include <typeinfo>

namespace talvo::python
{
namespace nb = nanobind;

namespace detail
{
using MaxTime = std::optional<std::chrono::nanoseconds>;

/// The whole seconds of an `int` (not a `bool`) as nanoseconds, or none for
/// any other object and for a count that 64-bit nanoseconds cannot hold.
inline std::optional<std::chrono::nanoseconds> whole_seconds(PyObject* source)
{
    if (!PyLong_Check(source) || PyBool_Check(source))
        return std::nullopt;
    int overflow = 0;
    const long long seconds = PyLong_AsLongLongAndOverflow(source, &overflow);
    if (seconds == -1 && PyErr_Occurred())
    {
        PyErr_Clear();
        return std::nullopt;
    }
    long long nanoseconds = 0;
    if (overflow != 0 || __builtin_mul_overflow(seconds, 1'000'000'000LL, &nanoseconds))
        return std::nullopt;
    return std::chrono::nanoseconds(nanoseconds);
}

/// Writes None or a duration through the checked converter, and where
/// `WholeSeconds` says so an int of seconds; false, changing nothing, for
/// anything else.
template<bool WholeSeconds>
bool write_max_time(void* value, PyObject* source, std::uint32_t flags, nb::detail::cleanup_list* cleanup)
{
    auto& max_time = *static_cast<MaxTime*>(value);
    if (source == Py_None)
    {
        max_time = std::nullopt;
        return true;
    }
    if constexpr (WholeSeconds)
    {
        if (const auto seconds = whole_seconds(source))
        {
            max_time = *seconds;
            return true;
        }
    }
    nb::detail::make_caster<CheckedNanoseconds> caster;
    if (!caster.from_python(source, flags, cleanup))
        return false;
    max_time = caster.value.value;
    return true;
}

template<bool WholeSeconds>
inline const zub::python::FieldCrossing max_time_crossing {
    &zub::python::erased_type_of<MaxTime>(),
    &zub::python::erased_type_of<CheckedNanoseconds>(),
    &zub::python::detail::read_value<MaxTime>,
    &write_max_time<WholeSeconds>,
    nullptr,
    0,
    { .or_none = true,
      .description = WholeSeconds ? "a datetime.timedelta, an int or a float of seconds, or None" : "a datetime.timedelta, a float of seconds, or None" }
};
}

/// The read-write property `max_time` of an options class whose member
/// `max_time` is an optional duration: None or a `datetime.timedelta`, or
/// implicitly a float of seconds and, where `whole_seconds` says so, an int
/// of seconds, through the checked converter, which refuses a value that
/// 64-bit nanoseconds cannot hold and keeps the old one; read back as a
/// `timedelta` of whole microseconds, or None.
template<bool WholeSeconds = false, typename Options>
void bind_max_time_property(nb::class_<Options>& cls)
{
    zub::python::bind_field_property(cls,
                                     "max_time",
                                     typeid(Options),
                                     zub::python::detail::member_offset<Options>(&Options::max_time),
                                     detail::max_time_crossing<WholeSeconds>,
                                     { .value_name = "value" });
}

}
