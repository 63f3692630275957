#pragma once

// Variant fields of Data classes: read as the held alternative by reference,
// written by the first alternative that the value converts to.

#include "foundation/offset_variant.hpp"
#include "foundation/python/class_triple.hpp"
#include "foundation/python/variant_caster.hpp"
#include "foundation/python/variant_reference_caster.hpp"

#include <nanobind/nanobind.h>

namespace zub::python
{
namespace nb = nanobind;

namespace detail
{
template<typename T>
inline constexpr bool is_variant_v = false;
template<typename... Ts>
inline constexpr bool is_variant_v<Variant<Ts...>> = true;

/// A variant read as its held alternative by reference (`None` while it
/// holds none).
template<typename Value>
PyObject* read_variant(const void* value, nb::rv_policy policy, nb::detail::cleanup_list* cleanup)
{
    using Reference = VariantReference<Value>;
    return nb::detail::make_caster<Reference>::from_cpp(Reference { static_cast<const Value*>(value) }, policy, cleanup).ptr();
}
}

/// How a variant field crosses: read as its held alternative by reference,
/// keeping the Data object alive (`None` while it holds none); written with
/// the first alternative that the value converts to, first without and then
/// with implicit conversion. `None` converts to none, so the field cannot be
/// emptied again from Python.
template<typename Value>
const FieldCrossing& variant_crossing()
{
    static const FieldCrossing crossing { &erased_type_of<VariantReference<Value>>(), &erased_type_of<Value>(), &detail::read_variant<Value>, &detail::write_value<Value> };
    return crossing;
}

/// A read-write property of a Data class: a variant field crosses as
/// `variant_crossing` says, every other field as the recipe's property.
template<typename T, typename Member>
void bind_data_field_or_variant(nb::class_<Data<T>>& cls, const Field<Member>& field)
{
    using Value = std::remove_cvref_t<decltype(std::declval<const Data<T>&>().*field.member)>;
    if constexpr (detail::is_variant_v<Value>)
    {
        bind_field_property(cls, field.name, typeid(Data<T>), detail::member_offset<Data<T>>(field.member), variant_crossing<Value>());
    }
    else
    {
        bind_data_field(cls, field);
    }
}

}
