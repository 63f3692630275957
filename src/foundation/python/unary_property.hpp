#pragma once

// Read-only properties computed from the object they are read from, on the
// type-erased core: the class recipe's one-argument method entry, compiled
// once, finds self among the instances of its class; what differs per
// property is the function of self kept in the property's context (the same
// shape as `bind_method_of`).

#include "foundation/python/class_recipe.hpp"
#include "foundation/python/class_triple.hpp"
#include "foundation/python/erased_function.hpp"

#include <nanobind/nanobind.h>

#include <type_traits>
#include <typeinfo>

namespace zub::python
{
namespace nb = nanobind;

/// Installs the read-only property `name` whose value is what `method.get`
/// makes of self; a value other than None keeps self alive where
/// `keeps_self_alive` says so.
void bind_unary_property(nb::handle cls, const char* name, UnaryMethod method, const ErasedType& result, bool keeps_self_alive = false);

/// The read-only property `name` of the class of `Self` whose value is what
/// `get` (a trivially copyable function object of `const Self&`) returns,
/// converted as a typed property's value is.
template<typename Self, typename Get>
void bind_property_of(nb::handle cls, const char* name, Get get, bool keeps_self_alive = false)
{
    bind_unary_property(cls, name, detail::method_reading<Self>(get), erased_type_of<std::invoke_result_t<Get, const Self&>>(), keeps_self_alive);
}

}
