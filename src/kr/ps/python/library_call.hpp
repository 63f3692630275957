#pragma once

// The kr library's parsers and factories called from Python: each planning
// domain given is passed on as its domain handle, every other argument as it
// is; a list of views comes back as a list whose views keep the repository
// (the last argument) alive.

#include "foundation/index.hpp"
#include "foundation/python/kept_list_caster.hpp"
#include "foundation/view.hpp"
#include "qel/formalism/planning/planning_domain.hpp"

#include <nanobind/nanobind.h>

#include <cstddef>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

namespace talvo::python
{

using DomainHandle = zub::View<zub::Index<qel::formalism::planning::Domain>, qel::formalism::Repository>;

/// A parameter of a kr operation as Python passes it: a planning domain
/// where the operation takes a domain handle.
template<typename T>
using PythonParameter = std::conditional_t<std::is_same_v<T, DomainHandle>, const qel::formalism::planning::PlanningDomain&, T>;

inline DomainHandle to_kr(const qel::formalism::planning::PlanningDomain& domain) { return domain.get_domain(); }
template<typename T>
T& to_kr(T& value) noexcept
{
    return value;
}

template<typename T>
struct IsViewList : std::false_type
{
};
template<typename T, typename R>
struct IsViewList<std::vector<zub::View<zub::Index<T>, R>>> : std::true_type
{
};

/// The kr operation `Operation` called from Python.
template<auto Operation>
struct FromPython;
template<typename Result, typename... Parameters, Result (*Operation)(Parameters...)>
struct FromPython<Operation>
{
    static auto call(PythonParameter<Parameters>... arguments)
    {
        if constexpr (IsViewList<Result>::value)
        {
            auto& repository = std::get<sizeof...(Parameters) - 1>(std::forward_as_tuple(arguments...));
            return KeptList<typename Result::value_type> { Operation(to_kr(arguments)...), nanobind::find(&repository) };
        }
        else
        {
            return Operation(to_kr(arguments)...);
        }
    }
};

}
