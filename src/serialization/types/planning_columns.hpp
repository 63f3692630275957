/*
 * Turns the planning formalism's views into table rows and intern keys through templates resolved
 * at compile time. Each Declaration specialization pairs a view type's columns with its key, and
 * declarations_of expands a family's type list into its array of descriptors. A cell is written by
 * a type-erased column writer, which calls the encode overload for the member's type; nested
 * values go through reference back to the archive's dictionaries, so rows are produced
 * recursively. The layer pointer passed along is the repository of the record being written, from
 * which view_at finds the layer to bind each nested value to.
 */
#pragma once

// The column declarations of the planning formalism's table types, and the
// column kinds they are made of. A column is a record member written as its
// type says, nested indices as references of the layered look-up's views, or
// one of the few that a row spells differently (a binding's relation and
// objects, a term's variant). Included by the family units only: the writers
// are instantiated where the family's declarations are defined.

#include "foundation/errors.hpp"
#include "serialization/types/planning.hpp"
#include "serialization/types/enumerations.hpp"
#include "serialization/types/planning_keys.hpp"

#include <boost/json/array.hpp>
#include <boost/json/string.hpp>
#include <boost/json/value.hpp>

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <type_traits>
#include <utility>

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
    // Only the repository is replaced; the index stays as the record stores it, with no
    // translation between layers.
    return { Repository::find_layer<Y>(layer, index.value), index };
}

/// The view of a relation binding that a record of `layer` names: bound to
/// the first layer from `layer` outwards whose binding store holds it.
template<typename B>
BindingView<B> view_at(const Repository* layer, qel::formalism::BindingIndex<B> binding)
{
    // binding_key_of puts the repository into the intern key, so binding to the holding layer
    // gives a binding one key even when it is reached from records of different layers.
    return { Repository::find_binding_layer<B>(layer, binding), binding };
}

/// The layer that an inline value stored in a record of `layer` is bound to,
/// by its active alternative: the layer that holds an index, the second link
/// of `layer` for a number, the layer of an inline operator's own
/// alternative; "variant::apply: no value" for an empty variant.
template<typename... Ts>
const Repository& layer_of(const Repository* layer, const Variant<Ts...>& value)
{
    // The lambda's declared return type matters: a deduced one would drop the reference and return
    // a copy of the repository, leaving layer_of with a reference to a temporary.
    return value.apply(
        [layer](const auto& alternative) -> const Repository&
        {
            using A = std::remove_cvref_t<decltype(alternative)>;
            // The tests go from the simplest alternative to the nested one. A number names no
            // record, so a fixed layer is taken, which must exist because the link is
            // dereferenced. An alternative with a Tag is an index and is searched for. Anything
            // else is an inline operator, whose own value is again a variant, so the call recurses
            // and ends at the index inside it.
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
    // The layer has to be found before the view can be built, so an empty variant fails here,
    // before a reference to the value is requested.
    return { layer_of(layer, data.value), data };
}

/// The view of an FDR fact that a record of `layer` stores, bound to the
/// layer that holds its variable.
template<typename S>
DataView<qfp::FDRFact<S>> view_at(const Repository* layer, const Data<qfp::FDRFact<S>>& fact)
{
    // Partial ordering prefers this overload to the general one for facts. The general one would
    // pass fact.value, a plain number, to layer_of, which accepts only a variant.
    return { Repository::find_layer<qfp::FDRVariable<S>>(layer, fact.fdr_variable.value), fact };
}

/// The stored record of a view.
template<typename X>
const Data<X>& record_of(const SymbolView<X>& view)
{
    // The look-up walks the layers again from the view's repository, so the view need not be bound
    // to the exact layer that holds the record.
    return Repository::lookup<X>(view.repository, view.index.value);
}
template<typename X>
const Data<X>& record_of(const DataView<X>& view) noexcept
{
    // An inline value travels inside its view, so no repository is consulted. Both overloads give
    // write_member the same access to a record's members.
    return view.data;
}

/// The reference of a nested value's row, written first when it is new.
template<typename V>
boost::json::value reference(Archive& archive, const V& view)
{
    // The view is passed by untyped address, and the column writers cast it back to V, so the
    // descriptor must be the one of exactly V. The view has to outlive this call only, which lets
    // callers pass a temporary.
    return archive.dictionaries->to_value(native_type_of<V>(), &view, archive.owner);
}

// ---- encodings by member type ------------------------------------------------

inline boost::json::value encode(Archive&, const Repository*, const String& text) { return boost::json::string(std::string_view(text)); }

// bool is arithmetic too, so a boolean member becomes a JSON true or false, not 1 or 0.
template<typename N>
    requires std::is_arithmetic_v<N>
boost::json::value encode(Archive&, const Repository*, N number)
{
    return number;
}

// Writes the enumerator's name, found by its number in the descriptor of E. The number is cut to
// eight bits, so enumerators must lie in 0 to 255; 256 would be looked up as 0.
template<typename E>
    requires std::is_enum_v<E>
boost::json::value encode(Archive&, const Repository*, E enumerator)
{
    return boost::json::string(native_type_of<E>().name(static_cast<std::uint8_t>(enumerator)));
}

// The index is rebound before the reference is taken, because the nested row resolves its own
// members from the repository of its view, not from the record that mentions it.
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
    // The generic lambda leaves the choice to overload resolution, so a variant may mix numbers,
    // indices and inline values as long as each has an encode overload.
    return value.apply([&](const auto& alternative) { return encode(archive, layer, alternative); });
}

// An empty optional is written as null rather than left out, so the column's key is still present
// in the row. The explicit json value gives both branches of the conditional the same type.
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
    // An unqualified call in a template finds the overloads declared above it, plus those in the
    // namespaces of its arguments. The element overloads therefore stand before this one, and a
    // new element type should be added above it too.
    for (const auto& item : items)
        array.push_back(encode(archive, layer, item));
    // The local array is treated as an rvalue here and moved into the returned value, so its
    // elements are not copied.
    return array;
}

// ---- column kinds ---------------------------------------------------------------

namespace detail
{
// Member is a template argument, so each column gets its own plain function with no captured
// state. In the assignment the right side is evaluated first: encode, with any nested rows it
// causes, has finished before the row is indexed, and no reference into the row is held across the
// recursion.
template<typename V, auto Member>
void write_member(Archive& archive, std::string_view name, void const* value)
{
    const auto& view = *static_cast<V const*>(value);
    // operator[] keeps the place of a key already written.
    archive.row[name] = encode(archive, view.repository, record_of(view).*Member);
}

// A binding has no record with members for write_member to read, so its columns have writers of
// their own. Wrapping the relation as Index<B> selects the encode overload that writes a
// reference.
template<typename B>
void write_relation(Archive& archive, std::string_view name, void const* value)
{
    const auto& view = *static_cast<BindingView<B> const*>(value);
    archive.row[name] = encode(archive, view.repository, Index<B>(view.index.get_relation()));
}

// Writes the objects of the binding's stored row as references, in row order, so position i of the
// array is argument i of the relation. A relation without arguments gives an empty array.
template<typename B>
void write_objects(Archive& archive, std::string_view name, void const* value)
{
    const auto& view = *static_cast<BindingView<B> const*>(value);
    const auto objects = Repository::lookup_row<B>(view.repository, view.index);
    boost::json::array array;
    array.reserve(objects.size());
    // The layer is searched for each object separately, so one binding may refer to objects held
    // by different layers.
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
// Identifies a binding by its repository and its index there. The fourth field is the payload that
// data_key_of uses for inline values; a binding has none, so it stays 0.
template<typename B>
ViewKey binding_key_of(void const* value)
{
    const auto& view = *static_cast<BindingView<B> const*>(value);
    return { view.repository, repository_identity(*view.repository), view.index.value, 0 };
}
}

namespace detail
{
/// The alternative number and index of an operator variant of one index per
/// alternative; "variant::apply: no value" when it is empty.
template<typename... Ts>
std::pair<std::uint64_t, std::uint64_t> operator_words(const Variant<Ts...>& value)
{
    // The alternatives are indices of different types; the declared return type brings their
    // values to a single one.
    return { value.index(), value.apply([](const auto& index) -> std::uint64_t { return index.value; }) };
}

// Packs what tells two values of X apart into two 64-bit words. The layout is picked at compile
// time from the members the record has: an operator with a kind, an FDR fact, or a plain variant.
// Layouts of different types can coincide: a plain variant with alternative 1 and an operator with
// alternative 1 and kind 0 both give words 1. Keys are therefore comparable only within one X.
template<typename X>
ViewKey data_key_of(void const* value)
{
    const auto& view = *static_cast<DataView<X> const*>(value);
    const auto& data = view.data;
    std::uint64_t words = 0;
    std::uint64_t payload = 0;
    if constexpr (requires { data.kind; })
    {
        const auto [alternative, index] = operator_words(data.value);
        // The alternative takes the low eight bits and the kind the bits above: alternative 1 with
        // kind 2 gives 1 + 512 = 513. Both the alternative and the kind are needed, since the same
        // index can occur under either.
        words = alternative | (std::uint64_t { data.kind } << 8);
        payload = index;
    }
    else if constexpr (requires { data.fdr_variable; })
    {
        // The variable takes the low 32 bits and the value the high 32: variable 5 with value 3
        // gives 12884901893. The value is widened before the shift, since shifting a 32-bit number
        // by 32 is undefined. A fact fits into the words alone, so the payload stays 0.
        words = data.fdr_variable.value | (std::uint64_t { data.value } << 32);
    }
    else
    {
        // The alternative number goes in first; without it, an index 4 of one alternative and an
        // index 4 of another would share a key.
        words = data.value.index();
        data.value.apply(
            [&](const auto& alternative)
            {
                using A = std::remove_cvref_t<decltype(alternative)>;
                // A double is taken by its bits, because converting it to an integer would cut off
                // the fraction and give 0.25 and 0.5 the same payload 0.
                if constexpr (std::is_same_v<A, double>)
                    payload = constant_bits(alternative);
                else if constexpr (std::is_integral_v<A>)
                    payload = alternative;
                else if constexpr (requires { alternative.kind; })
                {
                    const auto [operator_alternative, index] = operator_words(alternative.value);
                    // The operator's words are added above the outer alternative already stored:
                    // outer alternative 1, operator alternative 2 and kind 3 give 1 + 512 + 196608
                    // = 197121. Each of the two alternatives must stay below 256 to keep to its
                    // own byte.
                    words |= (operator_alternative << 8) | (std::uint64_t { alternative.kind } << 16);
                    payload = index;
                }
                else
                    payload = alternative.value;
            });
    }
    // The words mean something only relative to a layer, so the repository is part of the key and
    // equal indices in two repositories stay apart.
    return { view.repository, repository_identity(*view.repository), words, payload };
}

/// The intern key of the inline values of X, hashed by `Hash`.
template<typename X, std::uint64_t (*Hash)(const ViewKey&) noexcept>
inline constexpr KeyType data_key { &data_key_of<X>, nullptr, nullptr, nullptr, nullptr, Hash };
}

// ---- declarations ---------------------------------------------------------------

/// The declaration of a planning table type V: `columns` in schema order and
/// the intern `key`.
template<typename V>
struct Declaration;

// Base for records whose row is just their name. X is passed beside V because the member pointer
// needs the record type.
template<typename V, typename X>
struct NamedDeclaration
{
    static constexpr Column columns[] = { member<V, &Data<X>::name>("name") };
    // A reference to the shared key, not a copy. declarations_of uses the name key alone, so a
    // declaration may refer to a key or hold its own.
    static constexpr KeyType const& key = view_key<V>;
};

template<typename V, typename X>
struct NamedWithArityDeclaration
{
    static constexpr Column columns[] = { member<V, &Data<X>::name>("name"), member<V, &Data<X>::arity>("arity") };
    static constexpr KeyType const& key = view_key<V>;
};

// For ground records that store a binding: the row holds one reference, and the relation and its
// objects are found in the binding's own row.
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
struct Declaration<SymbolView<qel::formalism::Function<S>>> :
    NamedWithArityDeclaration<SymbolView<qel::formalism::Function<S>>, qel::formalism::Function<S>>
{
};

// Atoms are split by tag because the records have different members: a lifted atom stores its
// predicate and terms, a ground one a binding.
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

// Both tags share these columns; the type of the atom member decides which table the reference
// leads to.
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

// Only the ground tag has a specialization. The primary template is left undefined, so a lifted
// value in a family's list would stop compilation in declarations_of.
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
    // These writers are named directly because member() reads a stored record, which a binding
    // view does not offer. The specialization covers predicates, functions, actions and axioms
    // alike, since both columns work for any B.
    static constexpr Column columns[] = { { "relation", &detail::write_relation<B> }, { "objects", &detail::write_objects<B> } };
    static constexpr KeyType key { &detail::binding_key_of<B>, nullptr, nullptr, nullptr, nullptr, &binding_key_hash };
};

template<typename T>
struct Declaration<SymbolView<qfp::UnaryOperator<T>>>
{
    using V = SymbolView<qfp::UnaryOperator<T>>;
    using R = Data<qfp::UnaryOperator<T>>;
    // The column name differs from the member because operator is a C++ keyword. The string is
    // what reaches the row, so renaming the member must not change it.
    static constexpr Column columns[] = { member<V, &R::op>("operator"), member<V, &R::arg>("arg") };
    static constexpr KeyType const& key = view_key<V>;
};

template<typename T, typename K>
struct Declaration<SymbolView<qfp::BinaryOperator<T, K>>>
{
    using V = SymbolView<qfp::BinaryOperator<T, K>>;
    using R = Data<qfp::BinaryOperator<T, K>>;
    static constexpr Column columns[] = { member<V, &R::op>("operator"), member<V, &R::lhs>("lhs"), member<V, &R::rhs>("rhs") };
    static constexpr KeyType const& key = view_key<V>;
};

template<typename T>
struct Declaration<SymbolView<qfp::MultiOperator<T>>>
{
    using V = SymbolView<qfp::MultiOperator<T>>;
    using R = Data<qfp::MultiOperator<T>>;
    // The operands are a single array column here, unlike the separate lhs and rhs of a binary
    // operator, as their number varies from record to record.
    static constexpr Column columns[] = { member<V, &R::op>("operator"), member<V, &R::args>("args") };
    static constexpr KeyType const& key = view_key<V>;
};

template<typename S>
struct Declaration<SymbolView<qfp::FDRVariable<S>>>
{
    using V = SymbolView<qfp::FDRVariable<S>>;
    static constexpr Column columns[] = { member<V, &Data<qfp::FDRVariable<S>>::atoms>("atoms") };
    static constexpr KeyType const& key = view_key<V>;
};

template<>
struct Declaration<SymbolView<qfp::ConjunctiveCondition<qel::LiftedTag>>>
{
    using V = SymbolView<qfp::ConjunctiveCondition<qel::LiftedTag>>;
    using R = Data<qfp::ConjunctiveCondition<qel::LiftedTag>>;
    static constexpr Column columns[] = { member<V, &R::variables>("variables"),
                                          member<V, &R::static_literals>("static_literals"),
                                          member<V, &R::fluent_literals>("fluent_literals"),
                                          member<V, &R::derived_literals>("derived_literals"),
                                          member<V, &R::numeric_constraints>("numeric_constraints") };
    static constexpr KeyType const& key = view_key<V>;
};

template<>
struct Declaration<SymbolView<qfp::ConjunctiveCondition<qel::GroundTag>>>
{
    using V = SymbolView<qfp::ConjunctiveCondition<qel::GroundTag>>;
    using R = Data<qfp::ConjunctiveCondition<qel::GroundTag>>;
    // Two columns are spelled differently from their members: static_literals and derived_literals
    // gain "ground" in the row. Fluent conditions appear as positive and negative facts instead of
    // the lifted row's literal list.
    static constexpr Column columns[] = { member<V, &R::static_literals>("static_ground_literals"),
                                          member<V, &R::derived_literals>("derived_ground_literals"),
                                          member<V, &R::positive_fdr_facts>("positive_fdr_facts"),
                                          member<V, &R::negative_fdr_facts>("negative_fdr_facts"),
                                          member<V, &R::numeric_constraints>("numeric_constraints") };
    static constexpr KeyType const& key = view_key<V>;
};

/// The inline values whose only column is their variant.
template<typename X, std::uint64_t (*Hash)(const ViewKey&) noexcept>
struct VariantDeclaration
{
    // The member goes through the variant overload of encode, so the cell is the bare number or a
    // reference. The row does not name the active alternative, while the key from data_key_of does
    // include it.
    static constexpr Column columns[] = { member<DataView<X>, &Data<X>::value>("variant") };
    static constexpr KeyType const& key = detail::data_key<X, Hash>;
};

template<>
struct Declaration<DataView<qel::formalism::Term>> : VariantDeclaration<qel::formalism::Term, &term_key_hash>
{
};

template<typename T>
struct Declaration<DataView<qfp::FunctionExpression<T>>> : VariantDeclaration<qfp::FunctionExpression<T>, &expression_key_hash>
{
};

template<typename T>
struct Declaration<DataView<qfp::ArithmeticOperator<T>>> : VariantDeclaration<qfp::ArithmeticOperator<T>, &arithmetic_key_hash>
{
};

template<typename T>
struct Declaration<DataView<qfp::BooleanOperator<T>>> : VariantDeclaration<qfp::BooleanOperator<T>, &leading_byte_key_hash>
{
};

template<typename S>
struct Declaration<DataView<qfp::FDRFact<S>>>
{
    using V = DataView<qfp::FDRFact<S>>;
    using R = Data<qfp::FDRFact<S>>;
    // A fact does not use VariantDeclaration, since its value is a plain number beside the
    // variable and not a variant.
    static constexpr Column columns[] = { member<V, &R::fdr_variable>("fdr_variable"), member<V, &R::value>("value") };
    // Fact keys have the shape of binding keys, with everything in the words and a zero payload,
    // and use the same hash.
    static constexpr KeyType const& key = detail::data_key<qfp::FDRFact<S>, &binding_key_hash>;
};

template<typename T, typename S>
struct Declaration<SymbolView<qfp::NumericEffect<T, S>>>
{
    using V = SymbolView<qfp::NumericEffect<T, S>>;
    using R = Data<qfp::NumericEffect<T, S>>;
    static constexpr Column columns[] = { member<V, &R::op>("operator"),
                                          member<V, &R::function_term>("function_term"),
                                          member<V, &R::function_expression>("function_expression") };
    static constexpr KeyType const& key = view_key<V>;
};

template<>
struct Declaration<SymbolView<qfp::ConditionalEffect<qel::LiftedTag>>>
{
    using V = SymbolView<qfp::ConditionalEffect<qel::LiftedTag>>;
    using R = Data<qfp::ConditionalEffect<qel::LiftedTag>>;
    static constexpr Column columns[] = { member<V, &R::variables>("variables"), member<V, &R::condition>("condition"), member<V, &R::effect>("effect") };
    static constexpr KeyType const& key = view_key<V>;
};

template<>
struct Declaration<SymbolView<qfp::ConditionalEffect<qel::GroundTag>>>
{
    using V = SymbolView<qfp::ConditionalEffect<qel::GroundTag>>;
    using R = Data<qfp::ConditionalEffect<qel::GroundTag>>;
    // The ground effect has no variables column, so the two tags need separate declarations.
    static constexpr Column columns[] = { member<V, &R::condition>("condition"), member<V, &R::effect>("effect") };
    static constexpr KeyType const& key = view_key<V>;
};

template<>
struct Declaration<SymbolView<qfp::ConjunctiveEffect<qel::LiftedTag>>>
{
    using V = SymbolView<qfp::ConjunctiveEffect<qel::LiftedTag>>;
    using R = Data<qfp::ConjunctiveEffect<qel::LiftedTag>>;
    static constexpr Column columns[] = { member<V, &R::literals>("literals"),
                                          member<V, &R::numeric_effects>("numeric_effects"),
                                          member<V, &R::auxiliary_numeric_effect>("auxiliary_numeric_effect") };
    static constexpr KeyType const& key = view_key<V>;
};

template<>
struct Declaration<SymbolView<qfp::ConjunctiveEffect<qel::GroundTag>>>
{
    using V = SymbolView<qfp::ConjunctiveEffect<qel::GroundTag>>;
    using R = Data<qfp::ConjunctiveEffect<qel::GroundTag>>;
    // The single literal list of the lifted effect is replaced by two fact lists, one for added
    // and one for deleted facts.
    static constexpr Column columns[] = { member<V, &R::add_fdr_facts>("add_fdr_facts"),
                                          member<V, &R::delete_fdr_facts>("delete_fdr_facts"),
                                          member<V, &R::numeric_effects>("numeric_effects"),
                                          member<V, &R::auxiliary_numeric_effect>("auxiliary_numeric_effect") };
    static constexpr KeyType const& key = view_key<V>;
};

template<>
struct Declaration<SymbolView<qfp::Action<qel::LiftedTag>>>
{
    using V = SymbolView<qfp::Action<qel::LiftedTag>>;
    using R = Data<qfp::Action<qel::LiftedTag>>;
    static constexpr Column columns[] = { member<V, &R::name>("name"),           member<V, &R::original_name>("original_name"),
                                          member<V, &R::original_arity>("original_arity"), member<V, &R::variables>("variables"),
                                          member<V, &R::condition>("condition"), member<V, &R::effects>("effects") };
    static constexpr KeyType const& key = view_key<V>;
};

template<>
struct Declaration<SymbolView<qfp::Action<qel::GroundTag>>>
{
    using V = SymbolView<qfp::Action<qel::GroundTag>>;
    using R = Data<qfp::Action<qel::GroundTag>>;
    // A ground action has no name column of its own; its row leads to the binding instead.
    static constexpr Column columns[] = { member<V, &R::binding>("binding"), member<V, &R::condition>("condition"), member<V, &R::effects>("effects") };
    static constexpr KeyType const& key = view_key<V>;
};

template<>
struct Declaration<SymbolView<qfp::Axiom<qel::LiftedTag>>>
{
    using V = SymbolView<qfp::Axiom<qel::LiftedTag>>;
    using R = Data<qfp::Axiom<qel::LiftedTag>>;
    static constexpr Column columns[] = { member<V, &R::variables>("variables"), member<V, &R::body>("body"), member<V, &R::head>("head") };
    static constexpr KeyType const& key = view_key<V>;
};

template<>
struct Declaration<SymbolView<qfp::Axiom<qel::GroundTag>>>
{
    using V = SymbolView<qfp::Axiom<qel::GroundTag>>;
    using R = Data<qfp::Axiom<qel::GroundTag>>;
    static constexpr Column columns[] = { member<V, &R::binding>("binding"), member<V, &R::body>("body"), member<V, &R::head>("head") };
    static constexpr KeyType const& key = view_key<V>;
};

template<>
struct Declaration<SymbolView<qfp::Metric>>
{
    using V = SymbolView<qfp::Metric>;
    using R = Data<qfp::Metric>;
    static constexpr Column columns[] = { member<V, &R::optimization_direction>("optimization_direction"),
                                          member<V, &R::function_expression>("function_expression") };
    static constexpr KeyType const& key = view_key<V>;
};

template<>
struct Declaration<SymbolView<qfp::Domain>>
{
    using V = SymbolView<qfp::Domain>;
    using R = Data<qfp::Domain>;
    static constexpr Column columns[] = {
        member<V, &R::name>("name"),
        member<V, &R::static_predicates>("static_predicates"),
        member<V, &R::fluent_predicates>("fluent_predicates"),
        member<V, &R::derived_predicates>("derived_predicates"),
        member<V, &R::static_functions>("static_functions"),
        member<V, &R::fluent_functions>("fluent_functions"),
        member<V, &R::auxiliary_function>("auxiliary_function"),
        member<V, &R::constants>("constants"),
        member<V, &R::actions>("actions"),
        member<V, &R::axioms>("axioms"),
    };
    static constexpr KeyType const& key = view_key<V>;
};

/// Column lists joined in order.
template<std::size_t... N>
constexpr std::array<Column, (N + ...)> join(const std::array<Column, N>&... parts)
{
    // Value-initialized so that the array can be filled by assignment during constant evaluation.
    std::array<Column, (N + ...)> joined {};
    // The start of the next part. The comma fold runs from left to right, so each part lands after
    // the ones before it: parts of 6, 1, 6 and 4 columns start at 0, 6, 7 and 13.
    std::size_t next = 0;
    ((std::copy(parts.begin(), parts.end(), joined.begin() + next), next += N), ...);
    return joined;
}

/// The columns that both tasks have: those before the ground task's
/// "derived_ground_atoms", then those after it up to the ground task's own.
template<typename T>
struct TaskColumns
{
    using V = SymbolView<qfp::Task<T>>;
    using R = Data<qfp::Task<T>>;
    static constexpr std::array<Column, 6> head {
        member<V, &R::name>("name"),
        member<V, &R::domain>("domain"),
        member<V, &R::derived_predicates>("derived_predicates"),
        member<V, &R::objects>("objects"),
        member<V, &R::static_ground_atoms>("static_ground_atoms"),
        member<V, &R::fluent_ground_atoms>("fluent_ground_atoms"),
    };
    // Kept apart from head so that the ground task can put a column between the two; a column
    // common to both tasks belongs in one of these lists.
    static constexpr std::array<Column, 6> middle {
        member<V, &R::static_ground_function_term_values>("static_ground_function_term_values"),
        member<V, &R::fluent_ground_function_term_values>("fluent_ground_function_term_values"),
        member<V, &R::auxiliary_ground_function_term_value>("auxiliary_ground_function_term_value"),
        member<V, &R::goal>("goal"),
        member<V, &R::metric>("metric"),
        member<V, &R::axioms>("axioms"),
    };
    static constexpr KeyType const& key = view_key<V>;
};

template<>
struct Declaration<SymbolView<qfp::Task<qel::LiftedTag>>> : TaskColumns<qel::LiftedTag>
{
    // Twelve columns, six from each list. Unlike the plain arrays of the other declarations this
    // is a std::array, because a function cannot return a built-in array.
    static constexpr auto columns = join(head, middle);
};

/// The ground task's row puts "goal" where the schema does, not where the
/// record stores it.
template<>
struct Declaration<SymbolView<qfp::Task<qel::GroundTag>>> : TaskColumns<qel::GroundTag>
{
    // Seventeen columns: the six of head, one of its own, the six of middle and four more, which
    // puts "goal" at position 10 counted from 0. The base class is not dependent, so V, R, head
    // and middle are found without qualification.
    static constexpr auto columns = join(head,
                                         std::array<Column, 1> { member<V, &R::derived_ground_atoms>("derived_ground_atoms") },
                                         middle,
                                         std::array<Column, 4> {
                                             member<V, &R::fdr_variables>("fdr_variables"),
                                             member<V, &R::fdr_facts>("fdr_facts"),
                                             member<V, &R::ground_actions>("ground_actions"),
                                             member<V, &R::ground_axioms>("ground_axioms"),
                                         });
};

template<typename T, typename S>
struct Declaration<DataView<qfp::NumericEffectOperator<T, S>>> : VariantDeclaration<qfp::NumericEffectOperator<T, S>, &leading_byte_key_hash>
{
};

/// The declarations of a family's members, in their order.
template<typename... V>
constexpr std::array<NativeType, sizeof...(V)> declarations_of(TypeList<V...>)
{
    // Element i describes type i of the list. planning_declaration finds a type's descriptor by
    // adding its position in the family to the start of the array, so the array must be built from
    // that same family list; another order would hand out the wrong descriptor without any compile
    // error.
    return { table_type<V>(Declaration<V>::columns, Declaration<V>::key)... };
}

}
