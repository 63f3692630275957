#pragma once

// Methods of one argument of a bound class, `name(self, argument)`, on the
// type-erased core: one entry, compiled once, finds self and the argument
// among the instances of their classes; what differs per method is a
// function of the two C++ objects kept in the method's context.

#include "foundation/python/class_recipe.hpp"
#include "foundation/python/erased_function.hpp"
#include "foundation/view.hpp"

#include <nanobind/nanobind.h>

#include <cstring>
#include <type_traits>
#include <typeinfo>

namespace zub::python
{
namespace nb = nanobind;

/// A method whose result is what `call` makes of the C++ objects of self
/// and of the argument (an instance of the class bound to `argument`;
/// `None` and other classes make the overload decline).
struct BinaryMethod
{
    const std::type_info* self;
    const std::type_info* argument;
    PyObject* (*call)(const MethodContext& context, void* self, void* argument, nb::detail::cleanup_list* cleanup);
    MethodContext context = {};
};

/// Adds the method, its argument named `argument_name`, after the overloads
/// of that name already there; its result keeps self alive where
/// `keeps_self_alive` says so.
void bind_binary_method(nb::handle cls, const char* name, const char* argument_name, BinaryMethod method, const ErasedType& result,
                        bool keeps_self_alive = false, const char* doc = nullptr);

namespace detail
{
template<typename Call, typename Self, typename Argument>
PyObject* call_with_argument(const MethodContext& context, void* self, void* argument, nb::detail::cleanup_list* cleanup)
{
    using Result = std::invoke_result_t<Call, Self&, Argument&>;
    auto& self_object = *static_cast<Self*>(self);
    auto& argument_object = *static_cast<Argument*>(argument);
    refuse_reassigned_views(self_object);
    refuse_reassigned_views(argument_object);
    Call call;
    std::memcpy(static_cast<void*>(&call), context.bytes, sizeof(Call));
    return nb::detail::make_caster<Result>::from_cpp(call(self_object, argument_object), nb::rv_policy::move, cleanup).ptr();
}
}

/// A method `name(self, argument_name)` of the class of `Self` taking an
/// instance of the class of `Argument` (either may be const), whose result
/// is what `call` (a trivially copyable function object of `Self&` and
/// `Argument&`) returns, converted as a typed method's result is; the result
/// keeps self alive where `keeps_self_alive` says so.
template<typename Self, typename Argument, typename Call>
void bind_method_with_argument(nb::handle cls, const char* name, const char* argument_name, Call call, bool keeps_self_alive = false,
                               const char* doc = nullptr)
{
    static_assert(std::is_trivially_copyable_v<Call> && std::is_default_constructible_v<Call> && sizeof(Call) <= sizeof(MethodContext::bytes));
    using Result = std::invoke_result_t<Call, Self&, Argument&>;
    BinaryMethod method { &typeid(std::remove_cv_t<Self>), &typeid(std::remove_cv_t<Argument>), &detail::call_with_argument<Call, Self, Argument> };
    std::memcpy(method.context.bytes, static_cast<const void*>(&call), sizeof(Call));
    bind_binary_method(cls, name, argument_name, method, erased_type_of<Result>(), keeps_self_alive, doc);
}

}
