#pragma once

// The class triple of an interned type: thin templates that describe the
// Index, Data and View classes to the type-erased core (class_recipe.hpp).
// What differs per type is only what really has its type: default
// construction, equality and order, text, hash and the fields.

#include "foundation/data.hpp"
#include "foundation/hash.hpp"
#include "foundation/index.hpp"
#include "foundation/python/class_recipe.hpp"
#include "foundation/python/comparisons.hpp"
#include "foundation/python/index_class.hpp"
#include "foundation/python/text.hpp"
#include "foundation/python/view_check.hpp"
#include "foundation/view.hpp"

#include <nanobind/nanobind.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <limits>
#include <memory>
#include <new>
#include <optional>
#include <string>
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

/// One field of a record: its Python name, its member pointer and the name
/// of its View getter, "get_" + name unless the field's row names the getter
/// after what it returns.
template<typename Member>
struct Field
{
    const char* name;
    Member member;
    std::string getter;
};

template<typename Member>
Field<Member> field(const char* name, Member member)
{
    return { name, member, getter_name(name) };
}

/// A field whose View getter is named `getter`.
template<typename Member>
Field<Member> field(const char* name, Member member, std::string getter)
{
    return { name, member, std::move(getter) };
}

namespace detail
{
template<typename T>
inline constexpr bool is_view_v = false;
template<typename I, typename R>
inline constexpr bool is_view_v<View<I, R>> = true;

template<typename T>
void construct_default(void* storage)
{
    new (storage) T();
}

/// Where `member` sits in an object of `Owner` (which may derive from the
/// member's class).
template<typename Owner, typename Value, typename Class>
std::size_t member_offset(Value Class::* member)
{
    const Owner probe {};
    return static_cast<std::size_t>(reinterpret_cast<const char*>(&(probe.*member)) - reinterpret_cast<const char*>(&probe));
}

/// A stored value read in place, with the property's policy, as the
/// runtime's converter of V reads it.
template<typename V>
PyObject* read_value(const void* value, nb::rv_policy policy, nb::detail::cleanup_list* cleanup)
{
    return nb::detail::make_caster<V>::from_cpp(*static_cast<const V*>(value), policy, cleanup).ptr();
}

/// A stored value assigned from Python, converted as a typed setter's
/// argument is, except that an enumeration takes its members only (no
/// integers); refused, changing nothing, when the source does not convert. A
/// value holding a view whose index a record made after its repository's
/// clear holds is refused with that view's error (`refuse_reassigned_views`),
/// changing nothing.
template<typename V>
WriteOutcome write_value(void* value, PyObject* source, std::uint32_t flags, nb::detail::cleanup_list* cleanup)
{
    using Source = std::conditional_t<nb::detail::is_base_caster_v<nb::detail::make_caster<V>>, const V&, V&&>;
    if constexpr (std::is_enum_v<V>)
        flags &= ~static_cast<std::uint32_t>(nb::detail::cast_flags::convert);
    nb::detail::make_caster<V> caster;
    if (!caster.from_python(source, flags | nb::detail::none_disallowed_flag<Source>, cleanup))
        return WriteOutcome::refused;
    Source incoming = caster.operator nb::detail::cast_t<Source>();
    refuse_reassigned_views(incoming);
    *static_cast<V*>(value) = std::forward<Source>(incoming);
    return WriteOutcome::written;
}

/// The identity number of the repository of the view at `view`, once the
/// view holds no index that a record made after its repository's clear
/// holds (`zub::View::refuse_reassigned_index`).
template<typename V>
std::uint64_t identity_of_viewed_repository(const void* view)
{
    const auto& object = *static_cast<const V*>(view);
    refuse_reassigned_views(object);
    return repository_identity(*object.repository);
}

/// The getter of a field on a view: the field read through the stored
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

/// What the function object `Get` (kept in the context) gives for the object
/// of type `Self` at `self`, converted as a typed method's result is; a view
/// whose index a record made after its repository's clear holds is refused
/// first (`refuse_reassigned_views`).
template<typename Get, typename Self>
PyObject* read_through(const MethodContext& context, const void* self, nb::detail::cleanup_list* cleanup)
{
    using Result = std::invoke_result_t<Get, const Self&>;
    const auto& object = *static_cast<const Self*>(self);
    refuse_reassigned_views(object);
    Get get;
    std::memcpy(static_cast<void*>(&get), context.bytes, sizeof(Get));
    return nb::detail::make_caster<Result>::from_cpp(get(object), nb::rv_policy::automatic, cleanup).ptr();
}

/// The entry that reads `get` (a trivially copyable function object of
/// `const Self&`: a member pointer in a struct, a lambda without captures)
/// of self, kept in the entry's context.
template<typename Self, typename Get>
UnaryMethod method_reading(Get get)
{
    static_assert(std::is_trivially_copyable_v<Get> && std::is_default_constructible_v<Get> && sizeof(Get) <= sizeof(MethodContext::bytes));
    UnaryMethod method { &typeid(Self), &read_through<Get, Self> };
    std::memcpy(method.context.bytes, static_cast<const void*>(&get), sizeof(Get));
    return method;
}
}

namespace detail
{
/// Whether values of V cross as objects of V's bound class, copied byte for
/// byte: what the runtime's converter of V does for such a type.
template<typename V>
inline constexpr bool crosses_as_bound_copy_v = nb::detail::is_base_caster_v<nb::detail::make_caster<V>> && std::is_trivially_copyable_v<V>
                                               && !std::is_polymorphic_v<V> && std::is_base_of_v<std::false_type, nb::detail::type_hook<V>>;

template<typename V>
inline const FieldCrossing bound_crossing { nullptr, nullptr, nullptr, nullptr, &typeid(V), sizeof(V) };

template<typename V>
inline constexpr bool is_optional_v = false;
template<typename V>
inline constexpr bool is_optional_v<std::optional<V>> = true;

template<typename V>
inline constexpr bool is_shared_pointer_v = false;
template<typename V>
inline constexpr bool is_shared_pointer_v<std::shared_ptr<V>> = true;

/// What a setter of values of V accepts: booleans, integers with their
/// range, floats and texts by kind, every other type by its signature; an
/// optional of one, or a shared pointer (written empty), takes None as well.
template<typename V>
constexpr AcceptedValues accepted_values_of()
{
    using Kind = AcceptedValues::Kind;
    if constexpr (is_optional_v<V>)
    {
        AcceptedValues accepts = accepted_values_of<typename V::value_type>();
        accepts.or_none = true;
        return accepts;
    }
    else if constexpr (is_shared_pointer_v<V>)
        return { Kind::signature_type, true };
    else if constexpr (std::is_same_v<V, bool>)
        return { Kind::boolean };
    else if constexpr (std::is_integral_v<V>)
        return { Kind::integer, false, static_cast<std::int64_t>(std::numeric_limits<V>::min()), static_cast<std::uint64_t>(std::numeric_limits<V>::max()) };
    else if constexpr (std::is_floating_point_v<V>)
        return { Kind::floating };
    else if constexpr (std::is_same_v<V, std::string>)
        return { Kind::text };
    else
        return {};
}

/// The signature type of a setter's V: an optional reads as its value type,
/// the setter adding "| None".
template<typename V>
const ErasedType& write_type_of()
{
    if constexpr (is_optional_v<V>)
        return erased_type_of<typename V::value_type>();
    else
        return erased_type_of<V>();
}

template<typename V>
inline const FieldCrossing converted_crossing { &erased_type_of<V>(), &write_type_of<V>(), &read_value<V>, &write_value<V>, nullptr, 0, accepted_values_of<V>() };
}

/// How values of type V cross in a read-write property, as a typed property
/// of V would.
template<typename V>
const FieldCrossing& crossing_of()
{
    if constexpr (detail::crosses_as_bound_copy_v<V>)
        return detail::bound_crossing<V>;
    else
        return detail::converted_crossing<V>;
}

/// A read-write property over the member `member` of the class's C++
/// objects, crossing as a typed property of the member would; a refused value
/// raises the message of `bind_field_property`.
template<typename Owner, typename Value>
void bind_member_property(nb::class_<Owner>& cls, const char* name, Value Owner::* member, const FieldPropertyOptions& options = {})
{
    bind_field_property(cls, name, typeid(Owner), detail::member_offset<Owner>(member), crossing_of<Value>(), options);
}

/// A method `name(self)` of the class of `Self` whose result is what `get`
/// (a trivially copyable function object of `const Self&`: a member pointer
/// in a struct, a lambda without captures) returns, converted as a typed
/// method's result is; the result keeps self alive where `keeps_self_alive`
/// says so.
template<typename Self, typename Get>
void bind_method_of(nb::handle cls, const char* name, Get get, bool keeps_self_alive = false, const char* doc = nullptr)
{
    bind_unary_method(cls, name, detail::method_reading<Self>(get), erased_type_of<std::invoke_result_t<Get, const Self&>>(), keeps_self_alive, doc);
}

/// A read-write property of a data class; index fields read as index objects
/// that refer into the data object and keep it alive.
template<typename T, typename Member>
void bind_data_field(nb::class_<Data<T>>& cls, const Field<Member>& field)
{
    using Value = std::remove_cvref_t<decltype(std::declval<const Data<T>&>().*field.member)>;
    bind_field_property(cls, field.name, typeid(Data<T>), detail::member_offset<Data<T>>(field.member), crossing_of<Value>());
}

/// Binds `Data<T>` as the class `name`: default construction, the own index,
/// the properties of `fields` and the comparisons over the record's
/// identifying fields; `bind_data_field` adds further fields after them.
template<typename T, typename... Members>
nb::class_<Data<T>> bind_data(nb::handle scope, const std::string& name, const Field<Members>&... fields)
{
    nb::class_<Data<T>> cls(scope, name.c_str());
    bind_default_init(cls, typeid(Data<T>), &detail::construct_default<Data<T>>);
    bind_data_field(cls, field("index", &Data<T>::index));
    (bind_data_field(cls, fields), ...);
    bind_comparisons(cls);
    return cls;
}

namespace detail
{
/// The record that the view at `view` names: `zub::View::get_data`, which
/// refuses a view whose repository was cleared after it was made.
template<typename V>
const void* record_of(const void* view)
{
    return &static_cast<const V*>(view)->get_data();
}

/// A field value of a record of repository R, as its view getter gives it.
template<typename R, typename Value>
PyObject* read_field_view(const void* repository, const void* value, nb::detail::cleanup_list* cleanup)
{
    using Result = decltype(FieldView<R, Value>::make(std::declval<const R&>(), std::declval<const Value&>()));
    return nb::detail::make_caster<Result>::from_cpp(FieldView<R, Value>::make(*static_cast<const R*>(repository), *static_cast<const Value*>(value)),
                                                     nb::rv_policy::automatic,
                                                     cleanup)
        .ptr();
}
}

/// The getter of a field on a view class; a returned view keeps this view's
/// object alive.
template<typename T, typename R, typename Member>
void bind_view_field(nb::class_<View<Index<T>, R>>& cls, const Field<Member>& field)
{
    using V = View<Index<T>, R>;
    using Record = decltype((std::declval<const R&>()[std::declval<Index<T>>()]));
    if constexpr (std::is_standard_layout_v<V> && std::is_lvalue_reference_v<Record>)
    {
        using Value = std::remove_cvref_t<decltype(std::declval<Record>().*field.member)>;
        using Result = std::remove_cvref_t<decltype(FieldView<R, Value>::make(std::declval<const R&>(), std::declval<const Value&>()))>;
        const ViewFieldContext context { &detail::record_of<V>,
                                         &detail::read_field_view<R, Value>,
                                         static_cast<std::uint32_t>(detail::member_offset<std::remove_cvref_t<Record>>(field.member)),
                                         static_cast<std::uint16_t>(offsetof(V, repository)) };
        UnaryMethod method { &typeid(V), &read_view_field };
        std::memcpy(method.context.bytes, &context, sizeof context);
        bind_unary_method(cls, field.getter.c_str(), method, erased_type_of<Result>(), detail::is_view_v<Result>);
    }
    else
    {
        using Getter = detail::FieldGetter<T, R, Member>;
        bind_method_of<V>(cls, field.getter.c_str(), Getter { field.member }, detail::is_view_v<std::invoke_result_t<Getter, const V&>>);
    }
}

/// The descriptor of the View class of `View<Index<T>, R>`.
template<typename T, typename R>
ViewClass view_class_of() noexcept
{
    using V = View<Index<T>, R>;
    static_assert(std::is_standard_layout_v<V>);
    return { &typeid(V), &typeid(Index<T>), offsetof(V, index), &detail::identity_of_viewed_repository<V> };
}

/// Binds `View<Index<T>, R>` as the class `name`: no constructor, the index,
/// what `steps(cls)` adds, `__str__` and `__repr__` as `text` of the view,
/// the comparisons and the hash. Every member but `get_index` refuses a view
/// whose index a record made after its repository's clear holds
/// (`zub::View::refuse_reassigned_index`).
template<typename T, typename R, typename Steps>
nb::class_<View<Index<T>, R>> bind_view_with_text(nb::handle scope, const std::string& name, std::string (*text)(const void* view), Steps&& steps)
{
    using V = View<Index<T>, R>;
    const ViewClass view = view_class_of<T, R>();
    nb::class_<V> cls(scope, name.c_str());
    bind_view_index(cls, view);
    steps(cls);
    bind_text_methods(cls, typeid(V), text, object_check_of<V>());
    bind_view_identity(cls, view);
    return cls;
}

/// Binds `View<Index<T>, R>` as the class `name`: no constructor, the index,
/// what `steps(cls)` adds, the text form, the comparisons and the hash.
template<typename T, typename R, typename Steps>
nb::class_<View<Index<T>, R>> bind_view_with(nb::handle scope, const std::string& name, Steps&& steps)
{
    return bind_view_with_text<T, R>(scope, name, &detail::text_of_object<View<Index<T>, R>>, std::forward<Steps>(steps));
}

/// Binds `View<Index<T>, R>` as the class `name`: no constructor, the index,
/// the getters of `fields`, the text form, the comparisons and the hash;
/// `bind_view_field` adds further getters after them.
template<typename T, typename R, typename... Members>
nb::class_<View<Index<T>, R>> bind_view(nb::handle scope, const std::string& name, const Field<Members>&... fields)
{
    return bind_view_with<T, R>(scope, name, [&](nb::class_<View<Index<T>, R>>& cls) { (bind_view_field(cls, fields), ...); });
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
