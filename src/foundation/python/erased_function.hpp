#pragma once

// Binding functions without a C++ signature of their own, as the binding
// runtime's own function objects are made: one entry, compiled once, reads
// its arguments through the runtime's type-erased calls, and the Python
// signature is described when the function is made. The class recipes
// (class_triple.hpp) register what every Index, Data and View class has
// through such entries over a small descriptor of the class, so that a new
// class costs a descriptor, not a set of compiled functions.

#include <nanobind/nanobind.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

namespace zub::python
{
namespace nb = nanobind;

/// The entry of a type-erased function, as the binding runtime calls it:
/// `data` is the descriptor the function was made with, `args` the Python
/// arguments (self first for methods), `call_flags` and `cleanup` as the
/// runtime passes them. It returns a new reference, or `NB_NEXT_OVERLOAD`
/// when an argument does not convert (the runtime then tries the next
/// overload, or answers `NotImplemented` for an operator). C++ exceptions
/// reach the runtime's translators.
using ErasedEntry = PyObject* (*)(const void* data, PyObject** args, std::uint32_t call_flags, nb::detail::cleanup_list* cleanup);

/// An entry's answer when self or an argument is of another class.
inline PyObject* const next_overload = NB_NEXT_OVERLOAD;

/// A Python type in the runtime's signature notation: `text`, in which every
/// "%" stands for the next of `types` (rendered, when the signature is read,
/// as the Python class bound to that C++ type), and "@arg@result@" for a
/// type spelled differently as argument and as result.
struct ErasedType
{
    const char* text;
    std::vector<const std::type_info*> types;
};

/// The text of `type` as an argument (`argument`) or a result reads it: of an
/// "@argument@result@" pair the one asked for, every "%" as `class_name`
/// names the class of its type ("object" without `class_name`); an unpaired
/// "@" ends the text.
std::string spelled(const ErasedType& type, bool argument, std::string (*class_name)(const std::type_info& type));

/// The type of signature text `text` over the `count` classes at `types`.
ErasedType erased_type(const char* text, const std::type_info* const* types, std::size_t count);

/// The signature text of the C++ type V as the runtime's converter of V
/// names it, the same text a typed binding of V shows.
template<typename V>
const ErasedType& erased_type_of()
{
    static const ErasedType type = []
    {
        static constexpr auto name = nb::detail::make_caster<V>::Name;
        const std::type_info* types[name.type_count() + 1];
        name.put_types(types);
        return erased_type(name.text, types, name.type_count());
    }();
    return type;
}

/// "None", "bool", "int" and "str" as results.
const ErasedType& none_type();
const ErasedType& bool_type();
const ErasedType& int_type();
const ErasedType& str_type();

enum class ErasedKind : std::uint8_t
{
    /// Bound to its first argument, an instance of `self`.
    method,
    /// A method whose arguments that do not convert make it answer
    /// `NotImplemented` (comparisons).
    operator_method,
    /// A function of a class or module, without self.
    static_function,
};

/// Everything a type-erased function is made of. `data` lives as long as the
/// function object does (functions of one class share it).
struct ErasedFunction
{
    ErasedEntry entry = nullptr;
    std::shared_ptr<const void> data;
    ErasedKind kind = ErasedKind::method;
    /// The class of self for methods; unused otherwise.
    const std::type_info* self = nullptr;
    /// The parameters after self, each its own type.
    std::vector<ErasedType> parameters;
    /// One name per parameter, or none: then the parameters are positional
    /// only and read "arg" ("arg0", "arg1", ... for several). A null name
    /// leaves its parameter so.
    std::vector<const char*> names;
    /// With names: one default value per parameter (null where there is
    /// none), or none at all. A parameter whose default is None accepts None.
    std::vector<nb::handle> defaults;
    ErasedType result;
    const char* doc = nullptr;
    /// The entry ties the lifetime of its result to an argument.
    bool keeps_alive = false;
    /// With names: every parameter takes None, and its type reads "| None"
    /// after it (without, only a parameter whose default is None does).
    bool accepts_none = false;
    /// With names and without defaults: every parameter lets None reach the
    /// entry, which refuses it with a message of its own, and the signature
    /// reads as without (written out when the function is made, so no
    /// parameter's type may name a bound class).
    bool refuses_none = false;
};

/// A method of the class bound to `self` whose entry reads `data`; the caller
/// adds parameters, names and flags.
ErasedFunction erased_method(const std::type_info& self, ErasedEntry entry, std::shared_ptr<const void> data, const ErasedType& result);

/// Adds the function as `name` to `scope` (a class or module), after the
/// overloads of that name already there.
void def_erased(nb::handle scope, const char* name, const ErasedFunction& function);

/// A nameless function object, for property accessors.
nb::object make_erased_accessor(nb::handle scope, const ErasedFunction& function);

/// Installs the property `name` on the class `cls` with `getter` and, where
/// given, `setter` (both from `make_erased_accessor`).
void install_property(nb::handle cls, const char* name, nb::handle getter, nb::handle setter);

/// The C++ object that `object` holds or converts to if it is an instance of
/// the class bound to `type`, else nullptr. `flags` are the call flags of
/// the argument's position (see `self_flags`, `argument_flags`).
void* erased_instance(const std::type_info& type, PyObject* object, std::uint32_t flags, nb::detail::cleanup_list* cleanup) noexcept;

/// The conversion flags of an argument, from the flags of the call: self
/// never converts implicitly and is the only argument that may be the
/// instance under construction; an argument of a bound class is never None.
std::uint32_t self_flags(std::uint32_t call_flags) noexcept;
std::uint32_t argument_flags(std::uint32_t call_flags) noexcept;
/// An argument of a type that is no bound class (a number, a text, ...).
std::uint32_t value_argument_flags(std::uint32_t call_flags) noexcept;

/// `None`, as a new reference: what a function without a result returns.
PyObject* none_result() noexcept;

/// A Python object of the class bound to `type` for the C++ object at
/// `value`, by `policy` (a copy, a moved-out value, or a reference kept
/// alive by the call's self); nullptr with a Python error set on failure.
PyObject* erased_put(const std::type_info& type, void* value, nb::rv_policy policy, nb::detail::cleanup_list* cleanup) noexcept;

/// The descriptor of the call.
template<typename D>
const D& descriptor(const void* data) noexcept
{
    return *static_cast<const D*>(data);
}

}
