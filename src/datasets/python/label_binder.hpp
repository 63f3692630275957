#pragma once

#include "foundation/hash.hpp"

#include <fmt/format.h>
#include <nanobind/nanobind.h>
#include <nanobind/stl/string.h>

#include <cstdint>
#include <string>

namespace talvo::datasets::python
{
namespace nb = nanobind;

/// The text, comparisons and hash of a label class, registered after its
/// properties. `__hash__` is cleared before the comparisons and set after
/// them, so the finished class stays hashable although it defines `__eq__`.
template<typename L>
void bind_label_protocol(nb::class_<L>& cls)
{
    cls.def("__str__", [](const L& label) { return fmt::format("{}", label); });
    cls.def("__repr__", [](const L& label) { return fmt::format("{}", label); });
    cls.attr("__hash__") = nb::none();
    cls.def("__eq__", [](const L& lhs, const L& rhs) { return zub::EqualTo<L> {}(lhs, rhs); }, nb::is_operator());
    cls.def("__lt__", [](const L& lhs, const L& rhs) { return three_way(lhs, rhs) < 0; }, nb::is_operator());
    cls.def("__le__", [](const L& lhs, const L& rhs) { return three_way(lhs, rhs) <= 0; }, nb::is_operator());
    cls.def("__gt__", [](const L& lhs, const L& rhs) { return three_way(lhs, rhs) > 0; }, nb::is_operator());
    cls.def("__ge__", [](const L& lhs, const L& rhs) { return three_way(lhs, rhs) >= 0; }, nb::is_operator());
    cls.def("__hash__", [](const L& label) -> std::uint64_t { return zub::Hash<L> {}(label); });
}

}
