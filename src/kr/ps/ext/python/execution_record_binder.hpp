#pragma once

// The view classes of the four execution records of one tag: no
// constructor, their read-only properties, the text form, the comparisons
// and the hash (by index, then the execution repository's identity), all on
// the type-erased class recipe; what differs per record is only the function
// behind each property.

#include "datasets/python/tag_names.hpp"
#include "foundation/python/class_recipe.hpp"
#include "foundation/python/class_triple.hpp"
#include "foundation/python/repository_keeping_method.hpp"
#include "foundation/python/text.hpp"
#include "foundation/python/unary_property.hpp"
#include "kr/ps/ext/execution/texts.hpp"
#include "kr/ps/ext/execution/views.hpp"
#include "kr/ps/ext/python/bindings.hpp"
#include "kr/ps/view_text.hpp"

#include <nanobind/nanobind.h>
#include <nanobind/stl/array.h>
#include <nanobind/stl/optional.h>
#include <nanobind/stl/pair.h>
#include <nanobind/stl/vector.h>

#include <cstddef>
#include <string>
#include <type_traits>
#include <typeinfo>

namespace talvo::python
{

namespace execution_records
{
using namespace kr::ps::ext;

template<typename X, typename T>
using ViewClass = nb::class_<ExecutionView<X, T>>;

/// The class `name` of views of X's records: what `properties(cls)` adds,
/// then the text form, the comparisons and the hash.
template<typename X, typename T, typename Properties>
void bind_record_view(nb::module_& m, const std::string& name, Properties properties)
{
    const zub::python::ViewClass view = zub::python::view_class_of<X, ExecutionRepository<T>>();
    ViewClass<X, T> cls(m, name.c_str());
    properties(cls);
    zub::python::bind_text(cls);
    zub::python::bind_view_identity(cls, view);
}

/// A read-only property of the view class of `cls`; a result that keeps
/// self alive does so where `keeps_self_alive` says.
template<typename Class, typename Get>
void property(Class& cls, const char* name, Get get, bool keeps_self_alive = false)
{
    zub::python::bind_property_of<typename Class::Type>(cls, name, get, keeps_self_alive);
}

template<typename T>
void bind_all(nb::module_& m)
{
    bind_record_view<RegisterValues, T>(m,
                                        tagged_name<T>("RegisterValues"),
                                        [](auto& cls)
                                        {
                                            property(cls, "concept_values", [](const RegisterValuesView<T>& v) { return get_concept_values(v); });
                                            property(cls, "role_values", [](const RegisterValuesView<T>& v) { return get_role_values(v); });
                                        });
    bind_record_view<CallArguments, T>(m,
                                       tagged_name<T>("CallArguments"),
                                       [](auto& cls)
                                       {
                                           property(cls, "concept_arguments", [](const CallArgumentsView<T>& v) { return get_concept_arguments(v); });
                                           property(cls, "role_arguments", [](const CallArgumentsView<T>& v) { return get_role_arguments(v); });
                                           property(cls, "boolean_arguments", [](const CallArgumentsView<T>& v) { return get_boolean_arguments(v); });
                                           property(cls, "numerical_arguments", [](const CallArgumentsView<T>& v) { return get_numerical_arguments(v); });
                                       });
    bind_record_view<CallStack, T>(m,
                                   tagged_name<T>("CallStack"),
                                   [](auto& cls)
                                   {
                                       property(cls, "module", [](const CallStackView<T>& v) { return get_module(v); }, true);
                                       property(cls, "memory_state", [](const CallStackView<T>& v) { return get_memory_state(v); }, true);
                                       property(cls, "registers", [](const CallStackView<T>& v) { return get_registers(v); }, true);
                                       property(cls, "arguments", [](const CallStackView<T>& v) { return get_arguments(v); }, true);
                                       // A caller keeps its execution repository alive, not the frame it
                                       // was read from: a walk up a chain of thousands of frames leaves
                                       // no chain of Python objects to free one inside the other.
                                       zub::python::bind_property_keeping_repository(cls, "caller", [](const CallStackView<T>& v) { return get_caller(v); });
                                       property(cls, "has_caller", [](const CallStackView<T>& v) { return has_caller(v); });
                                   });
    bind_record_view<ExecutionState<T>, T>(m,
                                           tagged_name<T>("ExecutionState"),
                                           [](auto& cls)
                                           {
                                               property(cls, "state", [](const ExecutionStateView<T>& v) { return get_state(v); }, true);
                                               property(cls, "program", [](const ExecutionStateView<T>& v) { return get_program(v); }, true);
                                               property(cls, "phase", [](const ExecutionStateView<T>& v) { return get_phase(v); });
                                               property(cls, "call_stack", [](const ExecutionStateView<T>& v) { return get_call_stack(v); }, true);
                                           });
}
}

}
