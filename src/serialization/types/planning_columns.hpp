#pragma once

// The column declarations of the planning formalism's table types and the
// column kinds they are made of. A declaration lists, per column in schema
// order, its name and how its value is reached: a record member, encoded by
// the member's type (a name, a number, a flag, an enumerator, a nested index
// or binding as the reference of the view that the layered look-up gives, a
// stored list or optional of these), or one of the few columns that a row
// spells differently (a binding's relation and objects, a term's variant).
// Included by the family units only: the writers are instantiated where the
// family's declarations are defined.

#include "foundation/errors.hpp"
#include "serialization/types/planning.hpp"
#include "serialization/types/planning_keys.hpp"

#include <boost/json/array.hpp>
#include <boost/json/string.hpp>
#include <boost/json/value.hpp>

#include <string_view>
#include <type_traits>

namespace zub::serialization::types
{

using Archive = Dictionaries::Archive;
using qel::formalism::ObjectSymbol;

// ---- views of nested values ---------------------------------------------------

/// The view of a symbol that a record of `layer` names: bound to the first
/// layer from `layer` outwards that holds it.
template<typename Y>
SymbolView<Y> view_at(const Repository* layer, Index<Y> index)
{
    return { Repository::find_layer<Y>(layer, index.value), index };
}

/// The view of a relation binding that a record of `layer` names: bound to
/// the first layer from `layer` outwards whose binding store holds it.
template<typename B>
BindingView<B> view_at(const Repository* layer, qel::formalism::BindingIndex<B> binding)
{
    return { Repository::find_binding_layer<B>(layer, binding), binding };
}

/// The layer that an inline value stored in a record of `layer` is bound to,
/// by its active alternative: the layer that holds an index, the second link
/// of `layer` for a number, the layer of an inline operator's own
/// alternative; "variant::apply: no value" for an empty variant.
template<typename... Ts>
const Repository& layer_of(const Repository* layer, const Variant<Ts...>& value)
{
    return value.apply(
        [layer](const auto& alternative) -> const Repository&
        {
            using A = std::remove_cvref_t<decltype(alternative)>;
            if constexpr (std::is_arithmetic_v<A>)
                return *layer->get_second_link();
            else if constexpr (requires { typename A::Tag; })
                return Repository::find_layer<typename A::Tag>(layer, alternative.value);
            else
                return layer_of(layer, alternative.value);
        });
}

/// The view of an inline value that a record of `layer` stores, bound to the
/// layer its active alternative names.
template<typename X>
DataView<X> view_at(const Repository* layer, const Data<X>& data)
{
    return { layer_of(layer, data.value), data };
}

/// The stored record of a view.
template<typename X>
const Data<X>& record_of(const SymbolView<X>& view)
{
    return Repository::lookup<X>(view.repository, view.index.value);
}
template<typename X>
const Data<X>& record_of(const DataView<X>& view) noexcept
{
    return view.data;
}

/// The reference of a nested value's row, written first when it is new.
template<typename V>
boost::json::value reference(Archive& archive, const V& view)
{
    return archive.dictionaries->to_value(native_type_of<V>(), &view, archive.owner);
}

// ---- encodings by member type ------------------------------------------------

inline boost::json::value encode(Archive&, const Repository*, const String& text) { return boost::json::string(std::string_view(text)); }

template<typename N>
    requires std::is_arithmetic_v<N>
boost::json::value encode(Archive&, const Repository*, N number)
{
    return number;
}

template<typename E>
    requires std::is_enum_v<E>
boost::json::value encode(Archive&, const Repository*, E enumerator)
{
    return boost::json::string(native_type_of<E>().name(static_cast<std::uint8_t>(enumerator)));
}

template<typename Y>
boost::json::value encode(Archive& archive, const Repository* layer, Index<Y> index)
{
    return reference(archive, view_at(layer, index));
}

/// An inline value stored in a record: the reference of its view.
template<typename X>
boost::json::value encode(Archive& archive, const Repository* layer, const Data<X>& data)
{
    return reference(archive, view_at(layer, data));
}

/// A variant by its active alternative: a number as itself, an index or an
/// inline value as a reference; "variant::apply: no value" when empty.
template<typename... Ts>
boost::json::value encode(Archive& archive, const Repository* layer, const Variant<Ts...>& value)
{
    return value.apply([&](const auto& alternative) { return encode(archive, layer, alternative); });
}

template<typename T>
boost::json::value encode(Archive& archive, const Repository* layer, const Optional<T>& value)
{
    return value.has_value() ? encode(archive, layer, *value) : boost::json::value(nullptr);
}

/// An array in stored order, reserved to its length; [] when empty.
template<typename T>
boost::json::value encode(Archive& archive, const Repository* layer, const Vector<T>& items)
{
    boost::json::array array;
    array.reserve(items.size());
    for (const auto& item : items)
        array.push_back(encode(archive, layer, item));
    return array;
}

// ---- column kinds ---------------------------------------------------------------

namespace detail
{
template<typename V, auto Member>
void write_member(Archive& archive, std::string_view name, void const* value)
{
    const auto& view = *static_cast<V const*>(value);
    // operator[] keeps the place of a key already written.
    archive.row[name] = encode(archive, view.repository, record_of(view).*Member);
}

template<typename B>
void write_relation(Archive& archive, std::string_view name, void const* value)
{
    const auto& view = *static_cast<BindingView<B> const*>(value);
    archive.row[name] = encode(archive, view.repository, Index<B>(view.index.get_relation()));
}

template<typename B>
void write_objects(Archive& archive, std::string_view name, void const* value)
{
    const auto& view = *static_cast<BindingView<B> const*>(value);
    const auto objects = Repository::lookup_row<B>(view.repository, view.index);
    boost::json::array array;
    array.reserve(objects.size());
    for (const auto object : objects)
        array.push_back(encode(archive, view.repository, Index<ObjectSymbol>(object)));
    archive.row[name] = std::move(array);
}
}

/// The column of a record member, encoded by the member's type.
template<typename V, auto Member>
constexpr Column member(std::string_view name)
{
    return { name, &detail::write_member<V, Member> };
}

// ---- keys -----------------------------------------------------------------------

namespace detail
{
template<typename B>
ViewKey binding_key_of(void const* value)
{
    const auto& view = *static_cast<BindingView<B> const*>(value);
    return { view.repository, repository_identity(*view.repository), view.index.value, 0 };
}
}

ViewKey term_key_of(void const* value);

// ---- declarations ---------------------------------------------------------------

/// The declaration of a planning table type V: `columns` in schema order and
/// the intern `key`.
template<typename V>
struct Declaration;

template<typename V, typename X>
struct NamedDeclaration
{
    static constexpr Column columns[] = { member<V, &Data<X>::name>("name") };
    static constexpr KeyType const& key = view_key<V>;
};

template<typename V, typename X>
struct NamedWithArityDeclaration
{
    static constexpr Column columns[] = { member<V, &Data<X>::name>("name"), member<V, &Data<X>::arity>("arity") };
    static constexpr KeyType const& key = view_key<V>;
};

template<typename V, typename X>
struct BindingOnlyDeclaration
{
    static constexpr Column columns[] = { member<V, &Data<X>::binding>("binding") };
    static constexpr KeyType const& key = view_key<V>;
};

template<>
struct Declaration<SymbolView<qel::formalism::Variable>> : NamedDeclaration<SymbolView<qel::formalism::Variable>, qel::formalism::Variable>
{
};

template<typename S>
struct Declaration<SymbolView<qel::formalism::Predicate<S>>> :
    NamedWithArityDeclaration<SymbolView<qel::formalism::Predicate<S>>, qel::formalism::Predicate<S>>
{
};

template<typename S>
struct Declaration<SymbolView<qel::formalism::Function<S>>> :
    NamedWithArityDeclaration<SymbolView<qel::formalism::Function<S>>, qel::formalism::Function<S>>
{
};

template<typename S>
struct Declaration<SymbolView<qfp::Atom<qel::LiftedTag, S>>>
{
    using V = SymbolView<qfp::Atom<qel::LiftedTag, S>>;
    using R = Data<qfp::Atom<qel::LiftedTag, S>>;
    static constexpr Column columns[] = { member<V, &R::predicate>("predicate"), member<V, &R::terms>("terms") };
    static constexpr KeyType const& key = view_key<V>;
};

template<typename S>
struct Declaration<SymbolView<qfp::Atom<qel::GroundTag, S>>> :
    BindingOnlyDeclaration<SymbolView<qfp::Atom<qel::GroundTag, S>>, qfp::Atom<qel::GroundTag, S>>
{
};

template<typename T, typename S>
struct Declaration<SymbolView<qfp::Literal<T, S>>>
{
    using V = SymbolView<qfp::Literal<T, S>>;
    using R = Data<qfp::Literal<T, S>>;
    static constexpr Column columns[] = { member<V, &R::atom>("atom"), member<V, &R::polarity>("polarity") };
    static constexpr KeyType const& key = view_key<V>;
};

template<typename S>
struct Declaration<SymbolView<qfp::FunctionTerm<qel::LiftedTag, S>>>
{
    using V = SymbolView<qfp::FunctionTerm<qel::LiftedTag, S>>;
    using R = Data<qfp::FunctionTerm<qel::LiftedTag, S>>;
    static constexpr Column columns[] = { member<V, &R::function>("function"), member<V, &R::terms>("terms") };
    static constexpr KeyType const& key = view_key<V>;
};

template<typename S>
struct Declaration<SymbolView<qfp::FunctionTerm<qel::GroundTag, S>>> :
    BindingOnlyDeclaration<SymbolView<qfp::FunctionTerm<qel::GroundTag, S>>, qfp::FunctionTerm<qel::GroundTag, S>>
{
};

template<typename S>
struct Declaration<SymbolView<qfp::FunctionTermValue<qel::GroundTag, S>>>
{
    using V = SymbolView<qfp::FunctionTermValue<qel::GroundTag, S>>;
    using R = Data<qfp::FunctionTermValue<qel::GroundTag, S>>;
    static constexpr Column columns[] = { member<V, &R::function_term>("function_term"), member<V, &R::value>("value") };
    static constexpr KeyType const& key = view_key<V>;
};

/// Every relation binding: the relation's row, then the objects' rows.
template<typename B>
struct Declaration<BindingView<B>>
{
    static constexpr Column columns[] = { { "relation", &detail::write_relation<B> }, { "objects", &detail::write_objects<B> } };
    static constexpr KeyType key { &detail::binding_key_of<B>, nullptr, nullptr, nullptr, nullptr, &binding_key_hash };
};

template<>
struct Declaration<DataView<qel::formalism::Term>>
{
    static constexpr Column columns[] = { member<DataView<qel::formalism::Term>, &Data<qel::formalism::Term>::value>("variant") };
    static constexpr KeyType key { &term_key_of, nullptr, nullptr, nullptr, nullptr, &term_key_hash };
};

/// The declarations of a family's members, in their order.
template<typename... V>
constexpr std::array<NativeType, sizeof...(V)> declarations_of(TypeList<V...>)
{
    return { table_type<V>(Declaration<V>::columns, Declaration<V>::key)... };
}

}
