#pragma once

// The type-erased core of container classes whose elements are named by
// 32-bit indices (the graph containers): each method is an entry compiled
// once here over a tiny function of the container type (a count, an element
// of an index, a list of indices, an addition, ...). Arguments and results
// cross here; the container functions see only native values. Nothing here
// depends on a container or value type.

#include "foundation/python/erased_function.hpp"

#include <nanobind/nanobind.h>

#include <cstdint>
#include <typeinfo>
#include <utility>
#include <vector>

namespace zub::python
{
namespace nb = nanobind;

/// How the values that a container stores cross: objects of the class bound
/// to `bound`, taken by reference and handed back as new copies, or, where
/// `bound` is null, any Python object (None by default), handed back itself.
/// A container function receives and returns a value as the address of the
/// C++ object, or as the `PyObject*` (borrowed).
struct ValueClass
{
    const std::type_info* bound;
    /// A value handed out keeps the container's Python object alive.
    bool keeps_owner_alive;
};

/// `name(self) -> R` of the container class bound to `type`, for R one of
/// void, std::uint64_t and std::vector<std::uint32_t> (a new list).
template<typename R>
void bind_container_method(nb::handle cls, const std::type_info& type, const char* name, R (*call)(void* container), const char* doc = nullptr);

/// `name(self, <parameter>: int) -> R`, for R one of void, bool,
/// std::uint32_t and std::vector<std::uint32_t>; an index that is no 32-bit
/// number makes the call not match.
template<typename R>
void bind_index_method(nb::handle cls, const std::type_info& type, const char* name, const char* parameter, R (*call)(void* container, std::uint32_t index));

/// `name(self) -> collections.abc.Iterator[int]`, or with `parameter`
/// `name(self, <parameter>: int) -> ...`: the iterator `make` returns (a new
/// reference, or null with a Python error set), which keeps the container's
/// Python object alive.
void bind_iterator_method(nb::handle cls, const std::type_info& type, const char* name, PyObject* (*make)(void* container));
void bind_iterator_method(nb::handle cls, const std::type_info& type, const char* name, const char* parameter, PyObject* (*make)(void* container, std::uint32_t index));

/// `name(self, <parameter>: int)`: the value that `read` gives.
void bind_value_method(nb::handle cls,
                       const std::type_info& type,
                       const char* name,
                       const char* parameter,
                       const ValueClass& value,
                       const void* (*read)(void* container, std::uint32_t index));

/// `name(self) -> <part>`: the object of the class bound to `part` at the
/// address `read` gives, a reference into self that keeps it alive.
void bind_part_method(nb::handle cls, const std::type_info& type, const char* name, const std::type_info& part, const void* (*read)(void* container));

/// `name(self, <parameter>) -> int`: adds a value (None by default where any
/// object is a value).
void bind_add_value(nb::handle cls,
                    const std::type_info& type,
                    const char* name,
                    const char* parameter,
                    const ValueClass& value,
                    std::uint32_t (*add)(void* container, const void* value));

/// `name(self, <first>: int, <second>: int, <parameter>) -> R`, for R one of
/// std::uint32_t and std::pair<std::uint32_t, std::uint32_t>: adds a value
/// between two indices.
template<typename R>
void bind_add_at(nb::handle cls,
                 const std::type_info& type,
                 const char* name,
                 const char* first,
                 const char* second,
                 const char* parameter,
                 const ValueClass& value,
                 R (*add)(void* container, std::uint32_t first, std::uint32_t second, const void* value));

/// `__init__(self, arg: <source>, /)`: constructs the container at `storage`
/// from the object of the class bound to `source` at `from`, which is only
/// read.
void bind_init_from(nb::handle cls, const std::type_info& type, const std::type_info& source, void (*construct)(void* storage, const void* from));

/// `__iter__` (self) and `__next__` (the index `next` gives, which returns
/// null with StopIteration set at the end) of the iterator class `cls` over
/// states of the C++ type `state`.
void bind_index_iterator_protocol(nb::handle cls, const std::type_info& state, PyObject* (*next)(void* state));

}
