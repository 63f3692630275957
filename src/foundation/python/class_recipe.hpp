#pragma once

// The type-erased core of the class recipes: what every Index, Data and View
// class has, implemented once over a descriptor of the class. The thin
// templates of index_class.hpp, comparisons.hpp, text.hpp and
// class_triple.hpp fill the descriptors; nothing here depends on a record
// type.

#include "foundation/python/erased_function.hpp"

#include <nanobind/nanobind.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <typeinfo>

namespace zub::python
{
namespace nb = nanobind;

/// Equality and order of the values of one C++ type; `<=`, `>` and `>=`
/// follow from `<` as the records' own operators define them.
struct Ordering
{
    const std::type_info* type;
    bool (*equal)(const void* lhs, const void* rhs);
    bool (*less)(const void* lhs, const void* rhs);
};

/// Makes the class unhashable, then binds `__eq__`, `__lt__`, `__le__`,
/// `__gt__` and `__ge__` as operators, so that an operand of another class
/// declines and Python's fallback applies. Classes that are hashable bind
/// `__hash__` again afterwards.
void bind_ordering(nb::handle cls, const Ordering& ordering);

/// What a method asks of self (or an operand) before it reads it; it throws
/// to refuse. The views of repositories that can be cleared refuse once a
/// record made after the clear holds their index
/// (`zub::View::refuse_reassigned_index`).
using ObjectCheck = void (*)(const void* object);

/// Up to 32 bytes of a trivially copyable value (a member pointer, a function
/// object without state) that a method needs beyond self.
struct MethodContext
{
    alignas(std::max_align_t) unsigned char bytes[32] = {};
};

/// A method `name(self) -> result` of the class bound to `self`: the Python
/// object of what `get` makes of the C++ object of self and of `context` (a
/// text, a hash, a field read through a view, ...), once `check` (where
/// given) has let self pass.
struct UnaryMethod
{
    const std::type_info* self;
    PyObject* (*get)(const MethodContext& context, const void* self, nb::detail::cleanup_list* cleanup);
    MethodContext context = {};
    ObjectCheck check = nullptr;
};

/// Adds the method; its result keeps self alive where `keeps_self_alive`
/// says so.
void bind_unary_method(nb::handle cls, const char* name, UnaryMethod method, const ErasedType& result, bool keeps_self_alive = false, const char* doc = nullptr);

/// `__str__` and `__repr__` from the text of the C++ object of self, once
/// `check` (where given) has let self pass.
void bind_text_methods(nb::handle cls, const std::type_info& type, std::string (*text)(const void* value), ObjectCheck check = nullptr);

/// `__hash__` from the hash of the C++ object of self.
void bind_hash_method(nb::handle cls, const std::type_info& type, std::uint64_t (*hash)(const void* value));

/// An index-like class: its C++ objects are one 32-bit value, made by
/// `construct` (the default one for `value` null), which may refuse a value
/// by throwing.
struct IndexClass
{
    const std::type_info* type;
    std::string name;
    std::uint32_t max_value;
    void (*construct)(void* storage, const std::uint32_t* value);
};

/// `__init__()`, `__init__(index)`, `__int__`, `__index__`, `value`, `is_max`,
/// the static `max` and `MAX`, the comparisons of values, `__hash__` (the
/// value) and `__repr__` ("<name>(<value>)").
void bind_index_members(nb::handle cls, const IndexClass& index);

/// What a property's setter accepts, as the message that refuses a value
/// says it: a text of its own, True or False, an int in a range, a float, a
/// str, or else the setter's signature type with the classes' names; each
/// followed by "or None" where `or_none` says so, which also lets None reach
/// the setter (elsewhere the binding runtime refuses None itself).
struct AcceptedValues
{
    enum class Kind : std::uint8_t
    {
        signature_type,
        boolean,
        integer,
        floating,
        text,
    };

    Kind kind = Kind::signature_type;
    bool or_none = false;
    /// The range of an integer.
    std::int64_t min = 0;
    std::uint64_t max = 0;
    /// Where given, the whole description.
    const char* description = nullptr;
    /// Where given, the range that a value of an accepted type must lie in,
    /// as the refusal of one outside it (a `ValueError`) says it.
    const char* range = nullptr;
};

/// What a crossing made of a value written from Python: stored it, refused
/// it as of a type it does not take, or refused it as of a type it takes but
/// outside `AcceptedValues::range`.
enum class WriteOutcome : std::uint8_t
{
    written,
    refused,
    out_of_range,
};

/// How values of one C++ type cross in a read-write property: read by
/// reference into their owner (or converted), written by conversion from
/// Python (`flags`: the call's, for an argument that is no bound class; the
/// crossing adds what its type needs). A value of a bound, trivially copyable
/// class names its class in `bound` instead (`size` bytes, read as an object
/// of the class that refers into the owner, written as a copy of the
/// argument's value); the other members are then unused.
struct FieldCrossing
{
    const ErasedType* read_type;
    const ErasedType* write_type;
    PyObject* (*read)(const void* value, nb::rv_policy policy, nb::detail::cleanup_list* cleanup);
    WriteOutcome (*write)(void* value, PyObject* source, std::uint32_t flags, nb::detail::cleanup_list* cleanup);
    const std::type_info* bound = nullptr;
    std::size_t size = 0;
    AcceptedValues accepts = {};
};

/// What a read-write property does besides reading and writing its value.
struct FieldPropertyOptions
{
    /// The getter to install in place of reading the value in place (a
    /// function made by the binding runtime); none when invalid.
    nb::handle getter = {};
    /// A value written keeps alive the object it was read from, for as long
    /// as the owner lives (None keeps nothing).
    bool keeps_value_alive = false;
    /// The setter's parameter name; unnamed (positional only) when null.
    const char* value_name = nullptr;
    /// The property's docstring, given to the getter made here; a getter
    /// given in `getter` carries its own. None when null.
    const char* doc = nullptr;
};

/// The read-write property `name` of the class bound to `owner` over the
/// value at `offset` of its C++ object. A value that does not convert raises
/// `TypeError` naming the class, the property, what it accepts and what it
/// got (None included, where the setter's type names no bound class), one of
/// an accepted type out of the crossing's range `ValueError` naming the
/// range and the value; either leaves the value as it was.
void bind_field_property(
    nb::handle cls, const char* name, const std::type_info& owner, std::size_t offset, const FieldCrossing& crossing, const FieldPropertyOptions& options = {});

/// The read-only property `name` of the class bound to `owner` over the value
/// at `offset` of its C++ object (`crossing.write` is not used), documented
/// by `doc` where given.
void bind_read_only_field_property(
    nb::handle cls, const char* name, const std::type_info& owner, std::size_t offset, const FieldCrossing& crossing, const char* doc = nullptr);

/// A field of the record that a view names, read through the view: `record`
/// gives the record that the view at `view` names in its repository (or
/// throws, for a view whose repository was cleared), the field sits at
/// `offset` of it, and `read` converts it (with the repository, for fields
/// that read as views into it). The view's C++ object holds the repository's
/// address at `repository_offset`.
struct ViewFieldContext
{
    const void* (*record)(const void* view);
    PyObject* (*read)(const void* repository, const void* value, nb::detail::cleanup_list* cleanup);
    std::uint32_t offset;
    std::uint16_t repository_offset;
};

/// The entry of a `UnaryMethod` whose context holds a `ViewFieldContext`.
PyObject* read_view_field(const MethodContext& context, const void* self, nb::detail::cleanup_list* cleanup);

/// A View class of records of one type in repositories of one type: its C++
/// objects hold the record's 32-bit index at `index_offset`, and `identity`
/// gives the identity of the repository of the view at `view`, once the view
/// passed its check (it throws to refuse it, as the views of repositories
/// that can be cleared do once a record made after the clear holds their
/// index). Views are equal, ordered and hashed by their index, then their
/// repository's identity.
struct ViewClass
{
    const std::type_info* type;
    const std::type_info* index_type;
    std::size_t index_offset;
    std::uint64_t (*identity)(const void* view);
};

/// `get_index` (a new object of the index class), which reads the index as
/// it is, with no check.
void bind_view_index(nb::handle cls, const ViewClass& view);

/// The comparisons, then `__hash__`.
void bind_view_identity(nb::handle cls, const ViewClass& view);

/// The name of a field's View getter: "get_" + `name`.
std::string getter_name(const char* name);

/// `__init__()` of a class whose C++ objects `construct` default-constructs.
void bind_default_init(nb::handle cls, const std::type_info& type, void (*construct)(void* storage));

}
