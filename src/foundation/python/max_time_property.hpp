#pragma once

#include "foundation/python/class_recipe.hpp"
#include "foundation/python/class_triple.hpp"
#include "foundation/python/duration_reading.hpp"

#include <nanobind/nanobind.h>
#include <nanobind/stl/chrono.h>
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

/// Writes None or a duration, and where `WholeSeconds` says so an int of
/// seconds; changes nothing for a value of another type or out of range.
template<bool WholeSeconds>
zub::python::WriteOutcome write_max_time(void* value, PyObject* source, std::uint32_t flags, nb::detail::cleanup_list* cleanup)
{
    using zub::python::WriteOutcome;
    auto& max_time = *static_cast<MaxTime*>(value);
    if (source == Py_None)
    {
        max_time = std::nullopt;
        return WriteOutcome::written;
    }
    const bool convert = flags & static_cast<std::uint32_t>(nb::detail::cast_flags::convert);
    const DurationReading reading = read_duration(source, convert, WholeSeconds, cleanup);
    switch (reading.outcome)
    {
        case DurationReading::Outcome::read: max_time = reading.value; return WriteOutcome::written;
        case DurationReading::Outcome::out_of_range: return WriteOutcome::out_of_range;
        case DurationReading::Outcome::other_type: break;
    }
    return WriteOutcome::refused;
}

inline const zub::python::ErasedType timedelta_type { "datetime.timedelta", {} };

template<bool WholeSeconds>
inline const zub::python::FieldCrossing max_time_crossing {
    &zub::python::erased_type_of<MaxTime>(),
    &timedelta_type,
    &zub::python::detail::read_value<MaxTime>,
    &write_max_time<WholeSeconds>,
    nullptr,
    0,
    { .or_none = true,
      .description = WholeSeconds ? "a datetime.timedelta, an int or a float of seconds, or None" : "a datetime.timedelta, a float of seconds, or None",
      .range = duration_range }
};
}

/// The read-write property `max_time` of an options class whose member
/// `max_time` is an optional duration: None or a `datetime.timedelta`, or
/// implicitly a float of seconds and, where `whole_seconds` says so, an int
/// of seconds; read back as a `timedelta` of whole microseconds, or None. A
/// value of another type raises `TypeError`, one that 64-bit nanoseconds
/// cannot hold `ValueError` naming the range; either keeps the old value.
/// `doc` is the property's docstring (none when null).
template<bool WholeSeconds = false, typename Options>
void bind_max_time_property(nb::class_<Options>& cls, const char* doc = nullptr)
{
    zub::python::bind_field_property(cls,
                                     "max_time",
                                     typeid(Options),
                                     zub::python::detail::member_offset<Options>(&Options::max_time),
                                     detail::max_time_crossing<WholeSeconds>,
                                     { .value_name = "value", .doc = doc });
}

}
