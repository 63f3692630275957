#pragma once

// The kr library's parsers and factories called from Python: each planning
// domain given is passed on as its domain handle, each text as its UTF-8
// bytes (taken when the call runs, see TextArgument), every other argument as
// it is; a list of views comes back as a list whose views keep the repository
// (the last argument) alive. The call makes the thread's C++ exception state
// before any of its work, so that running out of memory raises MemoryError
// on any thread.

#include "foundation/index.hpp"
#include "foundation/python/kept_list_caster.hpp"
#include "foundation/python/text_argument.hpp"
#include "foundation/thread_exception_state.hpp"
#include "foundation/view.hpp"
#include "qel/formalism/planning/planning_domain.hpp"

#include <nanobind/nanobind.h>

#include <cstddef>
#include <string>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

namespace talvo::python
{

using DomainHandle = zub::View<zub::Index<qel::formalism::planning::Domain>, qel::formalism::Repository>;

/// A parameter of a kr operation as Python passes it: a planning domain
/// where the operation takes a domain handle, a text argument where it takes
/// a text, a list of them where it takes texts.
template<typename T>
struct PythonParameterOf
{
    using type = T;
};
template<>
struct PythonParameterOf<DomainHandle>
{
    using type = const qel::formalism::planning::PlanningDomain&;
};
template<>
struct PythonParameterOf<const std::string&>
{
    using type = const zub::python::TextArgument&;
};
template<>
struct PythonParameterOf<const std::vector<std::string>&>
{
    using type = const std::vector<zub::python::TextArgument>&;
};
template<typename T>
using PythonParameter = typename PythonParameterOf<T>::type;

inline DomainHandle to_kr(const qel::formalism::planning::PlanningDomain& domain) { return domain.get_domain(); }
inline std::string to_kr(const zub::python::TextArgument& text) { return text.utf8(); }
inline std::vector<std::string> to_kr(const std::vector<zub::python::TextArgument>& texts)
{
    std::vector<std::string> bytes;
    bytes.reserve(texts.size());
    for (const auto& text : texts)
        bytes.push_back(text.utf8());
    return bytes;
}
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
        zub::make_thread_exception_state();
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
