#pragma once

// The Python classes of rules and sketches on the class-triple pieces: index
// lists as Data properties, and as lists of views on the views.

#include "foundation/python/class_triple.hpp"
#include "foundation/python/string_caster.hpp"
#include "foundation/python/vector_caster.hpp"
#include "kr/ps/python/condition_effect_binder.hpp"
#include "kr/ps/python/view_list_field.hpp"
#include "kr/ps/transitions.hpp"

#include <nanobind/nanobind.h>
#include <nanobind/stl/string.h>

#include <string>

namespace talvo::kr::ps::python
{
namespace nb = nanobind;

/// `RuleIndex`, `RuleData` (`symbol`, `conditions`, `effects`), `Rule`
/// (`get_symbol`, `get_conditions`, `get_effects`, the text, the comparisons,
/// the hash, then `is_compatible_with`) and the overload of `get_or_create`,
/// for the rules of family F stored in repositories R.
template<typename F, typename R>
void bind_rule_classes(nb::module_& m, nb::class_<R>& repository)
{
    using T = Rule<F>;
    const auto fields = std::make_tuple(zub::python::field("symbol", &zub::Data<T>::symbol),
                                        zub::python::field("conditions", &zub::Data<T>::conditions),
                                        zub::python::field("effects", &zub::Data<T>::effects));
    zub::python::bind_index<T>(m, "RuleIndex");
    std::apply([&](const auto&... field) { zub::python::bind_data<T>(m, "RuleData", field...); }, fields);
    auto view = std::apply([&](const auto&... field) { return zub::python::bind_view<T, R>(m, "Rule", field...); }, fields);
    bind_compatibility<F, T>(view);
    bind_get_or_create<T>(repository);
}

}
