#pragma once

#include "foundation/python/class_recipe.hpp"
#include "foundation/python/refused_value.hpp"

#include <nanobind/nanobind.h>

#include <cstdint>
#include <limits>

namespace talvo::python
{
namespace nb = nanobind;

/// An unsigned 64-bit count argument that its function converts itself
/// (`count_of`), so that a value it refuses names the argument instead of
/// the runtime's "incompatible function arguments". Every object converts to
/// it (None too, where the argument lets None through); its signature type
/// reads "int".
struct CountArgument
{
    nb::handle source;
};

/// The count of `argument`, converted as a typed argument of
/// `std::uint64_t` is; else the `TypeError` "<function>(<name>=...):
/// expected an int in [0, 18446744073709551615], got <value>".
inline std::uint64_t count_of(const CountArgument& argument, const char* function, const char* name)
{
    nb::detail::make_caster<std::uint64_t> caster;
    if (argument.source.is_none() || !caster.from_python(argument.source, static_cast<std::uint32_t>(nb::detail::cast_flags::convert), nullptr))
    {
        PyErr_Clear();
        constexpr zub::python::AcceptedValues counts { zub::python::AcceptedValues::Kind::integer, false, 0, std::numeric_limits<std::uint64_t>::max() };
        zub::python::throw_refused_argument(function, name, counts, argument.source);
    }
    return caster.value;
}

}

NAMESPACE_BEGIN(NB_NAMESPACE)
NAMESPACE_BEGIN(detail)

template<>
struct type_caster<talvo::python::CountArgument>
{
    NB_TYPE_CASTER(talvo::python::CountArgument, const_name("int"))

    bool from_python(handle src, uint32_t, cleanup_list*) noexcept
    {
        value.source = src;
        return true;
    }
};

NAMESPACE_END(detail)
NAMESPACE_END(NB_NAMESPACE)
