#pragma once

#include "foundation/hash.hpp"
#include "foundation/python/class_recipe.hpp"
#include "foundation/python/class_triple.hpp"
#include "foundation/python/comparisons.hpp"
#include "foundation/python/text.hpp"

#include <nanobind/nanobind.h>

#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <typeinfo>

namespace talvo::datasets::python
{
namespace nb = nanobind;

namespace detail
{
/// The label's hash, once it holds no view whose index a record made after
/// its repository's clear holds (`zub::refuse_reassigned_views`).
template<typename L>
std::uint64_t label_hash(const void* label)
{
    const auto& value = *static_cast<const L*>(label);
    zub::refuse_reassigned_views(value);
    return zub::Hash<L> {}(value);
}

/// Where `member` sits in a label, found without making one: the labels of
/// state graphs have no default constructor.
template<typename L, typename V>
std::size_t member_offset(V L::* member)
{
    static_assert(std::is_standard_layout_v<L>);
    alignas(L) unsigned char storage[sizeof(L)];
    const auto* label = reinterpret_cast<const L*>(storage);
    return static_cast<std::size_t>(reinterpret_cast<const unsigned char*>(&(label->*member)) - storage);
}
}

/// The text, comparisons and hash of a label class, registered after its
/// properties. `__hash__` is cleared before the comparisons and set after
/// them, so the finished class stays hashable although it defines `__eq__`.
template<typename L>
void bind_label_protocol(nb::class_<L>& cls)
{
    zub::python::bind_text(cls);
    zub::python::bind_comparisons(cls);
    zub::python::bind_hash_method(cls, typeid(L), &detail::label_hash<L>);
}

/// A read-write property of a label, as a typed `def_rw` is.
template<typename L, typename V>
void bind_label_field(nb::class_<L>& cls, const char* name, V L::* member)
{
    zub::python::bind_field_property(cls, name, typeid(L), detail::member_offset(member), zub::python::crossing_of<V>());
}

/// A read-only property of a label, as a typed `def_ro` is: the value read in
/// place, a bound object referring into the label and keeping it alive.
template<typename L, typename V>
void bind_read_only_label_field(nb::class_<L>& cls, const char* name, V L::* member)
{
    static const zub::python::FieldCrossing crossing { &zub::python::erased_type_of<V>(), nullptr, &zub::python::detail::read_value<V>, nullptr };
    zub::python::bind_read_only_field_property(cls, name, typeid(L), detail::member_offset(member), crossing);
}

}
