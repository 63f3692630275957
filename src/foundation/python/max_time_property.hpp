#pragma once

#include "foundation/python/duration_caster.hpp"

#include <nanobind/nanobind.h>
#include <nanobind/stl/optional.h>

#include <chrono>
#include <optional>

namespace talvo::python
{
namespace nb = nanobind;

/// The read-write property `max_time` of an options class whose member
/// `max_time` is an optional duration: None or a `datetime.timedelta` (or
/// implicitly a float of seconds) through the checked converter, which
/// refuses a value that 64-bit nanoseconds cannot hold and keeps the old one;
/// read back as a `timedelta` of whole microseconds, or None.
template<typename Options>
void bind_max_time_property(nb::class_<Options>& cls)
{
    cls.def_prop_rw(
        "max_time",
        [](const Options& options) -> std::optional<std::chrono::nanoseconds> { return options.max_time; },
        [](Options& options, std::optional<CheckedNanoseconds> max_time) { options.max_time = max_time ? std::optional(max_time->value) : std::nullopt; },
        nb::for_setter(nb::arg("value").none()));
}

}
