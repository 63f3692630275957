#pragma once

#include <nanobind/nanobind.h>
#include <nanobind/stl/chrono.h>

#include <chrono>
#include <cstdint>
#include <limits>

namespace talvo::python
{

/// A duration written from Python: a `datetime.timedelta`, or implicitly a
/// `float` number of seconds, truncated to whole nanoseconds. Values that
/// 64-bit nanoseconds cannot hold (beyond about 292 years either way, a
/// float infinity or NaN) are refused like any other unfit argument, where
/// nanobind's own duration caster would overflow.
struct CheckedNanoseconds
{
    std::chrono::nanoseconds value;
};

}

NAMESPACE_BEGIN(NB_NAMESPACE)
NAMESPACE_BEGIN(detail)

template<>
struct type_caster<talvo::python::CheckedNanoseconds>
{
    NB_TYPE_CASTER(talvo::python::CheckedNanoseconds, const_name("datetime.timedelta"))

    bool from_python(handle src, uint32_t flags, cleanup_list* cleanup) noexcept
    {
        int days = 0;
        int seconds = 0;
        int microseconds = 0;
        const int unpacked = unpack_timedelta(src.ptr(), &days, &seconds, &microseconds, cleanup);
        if (unpacked < 0)
        {
            PyErr_Clear();
            return false;
        }
        if (unpacked)
        {
            // Exact in 128 bits: days reach 999,999,999.
            __extension__ typedef __int128 Wide; // a GCC and Clang type, not ISO C++
            const Wide total = Wide { days } * 86'400'000'000'000 + Wide { seconds } * 1'000'000'000 + Wide { microseconds } * 1'000;
            if (total < std::numeric_limits<std::int64_t>::min() || total > std::numeric_limits<std::int64_t>::max())
            {
                return false;
            }
            value.value = std::chrono::nanoseconds(static_cast<std::int64_t>(total));
            return true;
        }
        if (PyFloat_Check(src.ptr()) && (flags & static_cast<uint32_t>(cast_flags::convert)))
        {
            const double nanoseconds = PyFloat_AsDouble(src.ptr()) * 1e9;
            // -2^63 and 2^63 are exact doubles; NaN fails both comparisons.
            if (!(nanoseconds >= -0x1p63 && nanoseconds < 0x1p63))
            {
                return false;
            }
            value.value = std::chrono::nanoseconds(static_cast<std::int64_t>(nanoseconds));
            return true;
        }
        return false;
    }
};

NAMESPACE_END(detail)
NAMESPACE_END(NB_NAMESPACE)
