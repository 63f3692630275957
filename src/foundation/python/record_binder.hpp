#pragma once

// Read-only record classes: plain result values that a library fills and
// Python only reads, bound as a class without constructor whose properties
// come from a table of member pointers. Every property reads the stored
// member in place (class_recipe.hpp's read-only field property): bound
// values refer into the record and keep it alive, optional members read as
// `None` or such a reference, list members as a new list on every read whose
// elements refer into the record and keep it alive, a variant member as its
// held alternative, and a shared pointer member as `None` or the object of
// the pointee, shared with every other holder and keeping the record alive.

#include "foundation/python/class_recipe.hpp"
#include "foundation/python/class_triple.hpp"
#include "foundation/python/erased_function.hpp"

#include <nanobind/nanobind.h>
#include <nanobind/stl/optional.h>
#include <nanobind/stl/shared_ptr.h>
#include <nanobind/stl/variant.h>
#include <nanobind/stl/vector.h>

#include <memory>
#include <typeinfo>
#include <variant>

namespace zub::python
{
namespace nb = nanobind;

/// One read-only property of a record class: its Python name, the member it
/// reads and its docstring (none when null).
template<typename Record, typename Value>
struct RecordMember
{
    const char* name;
    Value Record::* member;
    const char* doc = nullptr;
};

template<typename Record, typename Value>
RecordMember<Record, Value> record_member(const char* name, Value Record::* member, const char* doc = nullptr)
{
    return { name, member, doc };
}

namespace detail
{
/// How a stored member of type V is read: as the runtime's converter of V
/// reads it under the property's policy (a reference into the record that
/// keeps it alive).
template<typename V>
struct RecordRead
{
    static PyObject* read(const void* value, nb::rv_policy policy, nb::detail::cleanup_list* cleanup) { return read_value<V>(value, policy, cleanup); }
};

/// A variant without a value raises `std::bad_variant_access` instead of
/// reaching the converter.
template<typename... Ts>
struct RecordRead<std::variant<Ts...>>
{
    static PyObject* read(const void* value, nb::rv_policy policy, nb::detail::cleanup_list* cleanup)
    {
        if (static_cast<const std::variant<Ts...>*>(value)->valueless_by_exception())
        {
            throw std::bad_variant_access();
        }
        return read_value<std::variant<Ts...>>(value, policy, cleanup);
    }
};

/// The pointee's object is shared (the object of a pointee that is already
/// wrapped comes back itself) and keeps the record alive, since what the
/// pointee refers to may be kept alive through the record only.
template<typename T>
struct RecordRead<std::shared_ptr<T>>
{
    static PyObject* read(const void* value, nb::rv_policy policy, nb::detail::cleanup_list* cleanup)
    {
        PyObject* result = read_value<std::shared_ptr<T>>(value, policy, cleanup);
        if (result != nullptr && result != Py_None && cleanup != nullptr && cleanup->self() != nullptr)
        {
            NB_CALL(keep_alive_py)(NB_CTX, result, cleanup->self());
        }
        return result;
    }
};

template<typename Record, typename Value>
void bind_record_member(nb::handle cls, const RecordMember<Record, Value>& member)
{
    static const FieldCrossing crossing { &erased_type_of<Value>(), nullptr, &RecordRead<Value>::read, nullptr };
    bind_read_only_field_property(cls, member.name, typeid(Record), member_offset<Record>(member.member), crossing, member.doc);
}
}

/// Binds `Record` as the class `name` of `scope`, without constructor, with
/// the read-only properties of `members` in their order; methods follow.
template<typename Record, typename... Values>
nb::class_<Record> bind_record(nb::handle scope, const char* name, const RecordMember<Record, Values>&... members)
{
    nb::class_<Record> cls(scope, name);
    (detail::bind_record_member(cls, members), ...);
    return cls;
}

}
