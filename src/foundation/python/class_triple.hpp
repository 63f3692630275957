#pragma once

#include "foundation/data.hpp"
#include "foundation/hash.hpp"
#include "foundation/index.hpp"
#include "foundation/python/comparisons.hpp"
#include "foundation/python/index_class.hpp"
#include "foundation/python/text.hpp"
#include "foundation/view.hpp"

#include <nanobind/nanobind.h>

#include <cstdint>
#include <string>
#include <functional>
#include <type_traits>
#include <utility>

namespace zub::python
{
namespace nb = nanobind;

/// How a view getter presents a field of a record stored in repository R. A
/// plain value comes back as a copy; an index field as the view of that
/// record in the same repository. Repositories whose fields name records held
/// elsewhere (formalism symbols, object lists) specialise it.
template<typename R, typename Value>
struct FieldView
{
    static Value make(const R&, const Value& value) { return value; }
};

template<typename R, typename U>
struct FieldView<R, Index<U>>
{
    static View<Index<U>, R> make(const R& repository, Index<U> index) { return View<Index<U>, R>(repository, index); }
};

/// One field of a record: its Python name and its member pointer.
template<typename Member>
struct Field
{
    const char* name;
    Member member;
};

template<typename Member>
Field<Member> field(const char* name, Member member)
{
    return { name, member };
}

namespace detail
{
template<typename T>
inline constexpr bool is_view_v = false;
template<typename I, typename R>
inline constexpr bool is_view_v<View<I, R>> = true;

template<typename T, typename R>
struct ViewMethods
{
    using V = View<Index<T>, R>;
    static Index<T> get_index(const V& view) { return view.get_index(); }
    static std::uint64_t hash(const V& view) { return Hash<V> {}(view); }
};

/// The getter `get_<field>` of a view: the field read through the stored
/// record; an index field comes back as a view.
template<typename T, typename R, typename Member>
struct FieldGetter
{
    Member member;

    auto operator()(const View<Index<T>, R>& view) const
    {
        const auto& value = view.get_data().*member;
        return FieldView<R, std::remove_cvref_t<decltype(value)>>::make(view.get_repository(), value);
    }
};
}

/// A read-write property of a data class; index fields read as index objects
/// that refer into the data object and keep it alive.
template<typename T, typename Member>
void bind_data_field(nb::class_<Data<T>>& cls, const Field<Member>& field)
{
    cls.def_rw(field.name, field.member);
}

/// Binds `Data<T>` as the class `name`: default construction, the own index,
/// the properties of `fields` and the comparisons over the record's
/// identifying fields; `bind_data_field` adds further fields after them.
template<typename T, typename... Members>
nb::class_<Data<T>> bind_data(nb::handle scope, const std::string& name, const Field<Members>&... fields)
{
    nb::class_<Data<T>> cls(scope, name.c_str());
    cls.def(nb::init<>());
    cls.def_rw("index", &Data<T>::index);
    (bind_data_field(cls, fields), ...);
    bind_comparisons(cls);
    return cls;
}

/// `get_<field>` of a view class; a returned view keeps this view's object alive.
template<typename T, typename R, typename Member>
void bind_view_field(nb::class_<View<Index<T>, R>>& cls, const Field<Member>& field)
{
    using Getter = detail::FieldGetter<T, R, Member>;
    const std::string getter = std::string("get_") + field.name;
    if constexpr (detail::is_view_v<std::invoke_result_t<Getter, const View<Index<T>, R>&>>)
    {
        cls.def(getter.c_str(), Getter { field.member }, nb::keep_alive<0, 1>());
    }
    else
    {
        cls.def(getter.c_str(), Getter { field.member });
    }
}

/// Binds `View<Index<T>, R>` as the class `name`: no constructor, the index,
/// the getters of `fields`, the text form, the comparisons and the hash;
/// `bind_view_field` adds further getters after them.
template<typename T, typename R, typename... Members>
nb::class_<View<Index<T>, R>> bind_view(nb::handle scope, const std::string& name, const Field<Members>&... fields)
{
    using Methods = detail::ViewMethods<T, R>;
    nb::class_<View<Index<T>, R>> cls(scope, name.c_str());
    cls.def("get_index", &Methods::get_index);
    (bind_view_field(cls, fields), ...);
    bind_text(cls);
    bind_comparisons(cls);
    cls.def("__hash__", &Methods::hash);
    return cls;
}

/// The three classes of an interned type T stored in repository R:
/// "<name>Index", "<name>Data" and "<name>", with one data property and one
/// view getter per field.
template<typename T, typename R, typename... Members>
void bind_class_triple(nb::handle scope, const std::string& name, const Field<Members>&... fields)
{
    bind_index<T>(scope, name + "Index");
    auto data = bind_data<T>(scope, name + "Data");
    (bind_data_field(data, fields), ...);
    auto view = bind_view<T, R>(scope, name);
    (bind_view_field(view, fields), ...);
}

}
