#pragma once

#include <nanobind/nanobind.h>
#include <nanobind/stl/chrono.h>

#include <chrono>
#include <cstdint>
#include <limits>

namespace talvo::python
{
namespace nb = nanobind;

/// What a Python value makes of a duration of 64-bit nanoseconds.
struct DurationReading
{
    enum class Outcome : std::uint8_t
    {
        read,
        /// Of a type that is no duration.
        other_type,
        /// Of a duration's type, but beyond what 64-bit nanoseconds hold.
        out_of_range,
    };

    Outcome outcome;
    std::chrono::nanoseconds value {};
};

/// The range of durations that 64-bit nanoseconds hold, as refusals say it.
inline constexpr const char* duration_range = "a duration from -9223372036.854775808 to 9223372036.854775807 seconds (about 292 years either way)";

/// Reads a `datetime.timedelta`, where `convert` says so a `float` number of
/// seconds (truncated to whole nanoseconds), and where `whole_seconds` says
/// so an `int` (not a `bool`) of seconds. A value of these types beyond about
/// 292 years either way, a float infinity or NaN is out of range, where
/// nanobind's own duration caster would overflow. Leaves no Python error set.
inline DurationReading read_duration(PyObject* source, bool convert, bool whole_seconds, nb::detail::cleanup_list* cleanup) noexcept
{
    using Outcome = DurationReading::Outcome;
    if (whole_seconds && PyLong_Check(source) && !PyBool_Check(source))
    {
        int overflow = 0;
        const long long seconds = PyLong_AsLongLongAndOverflow(source, &overflow);
        if (seconds == -1 && PyErr_Occurred())
        {
            PyErr_Clear();
            return { Outcome::other_type };
        }
        long long nanoseconds = 0;
        if (overflow != 0 || __builtin_mul_overflow(seconds, 1'000'000'000LL, &nanoseconds))
            return { Outcome::out_of_range };
        return { Outcome::read, std::chrono::nanoseconds(nanoseconds) };
    }
    int days = 0;
    int seconds = 0;
    int microseconds = 0;
    const int unpacked = nb::detail::unpack_timedelta(source, &days, &seconds, &microseconds, cleanup);
    if (unpacked < 0)
    {
        PyErr_Clear();
        return { Outcome::other_type };
    }
    if (unpacked)
    {
        // Exact in 128 bits: days reach 999,999,999.
        __extension__ typedef __int128 Wide; // a GCC and Clang type, not ISO C++
        const Wide total = Wide { days } * 86'400'000'000'000 + Wide { seconds } * 1'000'000'000 + Wide { microseconds } * 1'000;
        if (total < std::numeric_limits<std::int64_t>::min() || total > std::numeric_limits<std::int64_t>::max())
            return { Outcome::out_of_range };
        return { Outcome::read, std::chrono::nanoseconds(static_cast<std::int64_t>(total)) };
    }
    if (convert && PyFloat_Check(source))
    {
        const double nanoseconds = PyFloat_AsDouble(source) * 1e9;
        // -2^63 and 2^63 are exact doubles; NaN fails both comparisons.
        if (!(nanoseconds >= -0x1p63 && nanoseconds < 0x1p63))
            return { Outcome::out_of_range };
        return { Outcome::read, std::chrono::nanoseconds(static_cast<std::int64_t>(nanoseconds)) };
    }
    return { Outcome::other_type };
}

}
