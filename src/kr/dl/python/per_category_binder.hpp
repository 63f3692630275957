#pragma once

// The Python classes of the records that the grammar families keep once per
// category (category handles, non-terminals, constructor-or-non-terminal
// handles): per category an Index, a Data and a View class, registered as
// the four Index classes, then the four Data classes, then the four View
// classes, each group in category order. Written once for the feature
// grammar and its normal form.

#include "foundation/data.hpp"
#include "foundation/python/class_triple.hpp"
#include "foundation/python/string_caster.hpp"
#include "foundation/type_list.hpp"
#include "kr/dl/python/category_binder.hpp"
#include "kr/dl/python/constructor_binder.hpp"

#include <nanobind/nanobind.h>

#include <string_view>

namespace talvo::kr::dl::python
{
namespace nb = nanobind;

/// The field `variant` of a handle record: a Data property that reads the
/// held alternative's index in place and takes the first alternative a value
/// converts to; a View getter `get_variant` that gives the view of the
/// record the alternative names, or `None`.
struct VariantField
{
    template<typename T>
    static auto of()
    {
        return zub::python::field("variant", &zub::Data<T>::variant);
    }
};

/// The field `name` of a non-terminal: a `str` property and `get_name`.
struct NameField
{
    template<typename T>
    static auto of()
    {
        return zub::python::field("name", &zub::Data<T>::name);
    }
};

/// Binds `Record<B, C>` for C concept, role, boolean, numerical, stored in
/// repositories R: the Index classes "<Category><suffix>Index", the Data
/// classes "<Category><suffix>Data" with one property per field of
/// `DataFields`, and the View classes "<Category><suffix>" with one getter per
/// field of `ViewFields` (type lists of `VariantField`, `NameField`). A
/// getter that returns a view keeps the called view alive.
template<template<typename, typename> typename Record, typename B, typename R, typename DataFields, typename ViewFields>
void bind_per_category_classes(nb::module_& m, std::string_view suffix)
{
    zub::for_each_type(CategoryTags {}, [&]<typename C>() { zub::python::bind_index<Record<B, C>>(m, category_class_name<C>(suffix) + "Index"); });
    zub::for_each_type(CategoryTags {},
                       [&]<typename C>()
                       {
                           auto cls = zub::python::bind_data<Record<B, C>>(m, category_class_name<C>(suffix) + "Data");
                           zub::for_each_type(DataFields {}, [&]<typename Field>() { bind_kind_data_field(cls, Field::template of<Record<B, C>>()); });
                       });
    zub::for_each_type(CategoryTags {},
                       [&]<typename C>()
                       {
                           [&]<typename... Fields>(zub::TypeList<Fields...>)
                           { zub::python::bind_view<Record<B, C>, R>(m, category_class_name<C>(suffix), Fields::template of<Record<B, C>>()...); }(ViewFields {});
                       });
}

}
