#pragma once

// The declarations of a description-logic family's table types, made from
// its record list (`ConstructorTables<F>`) and the record layouts: per type
// a constant column list whose entries are thin typed readers of one field
// each. A reader looks the record up, describes its field (`FieldValue`) and
// hands it to the one non-template writer (dl_fields.cpp). A column's kind
// follows from the field's type: a child or declaration index becomes a
// reference into the table of its own type, a predicate or object index a
// reference to the planning symbol, a stored variant a reference to its
// active alternative, and bools, numbers, identifiers and names scalars.
// Included by the family units only: it instantiates the whole family.

#include "kr/dl/concept_or_role.hpp"
#include "kr/dl/semantics/layouts.hpp"
#include "serialization/types/dl_constructors.hpp"
#include "serialization/types/dl_fields.hpp"
#include "serialization/types/predicates.hpp"

#include <array>
#include <cstdint>
#include <string_view>
#include <type_traits>

namespace zub::serialization::types::dl_declarations
{
namespace dl = talvo::kr::dl;
namespace sem = talvo::kr::dl::semantics;

/// The reference text of `index` as a view of type X over the family's
/// constructor repository.
template<typename X, typename F>
inline constexpr ReferenceWriter reference = &view_reference<X, dl::BasicConstructorRepository<F>>;

/// The reference writers of a stored variant's alternatives, in alternative order.
template<typename F, typename V>
struct Alternatives;
template<typename F, typename... Xs>
struct Alternatives<F, Variant<Index<Xs>...>>
{
    static constexpr ReferenceWriter writers[] = { reference<Xs, F>... };
};

template<typename T>
struct IsPredicate : std::false_type
{
};
template<typename S>
struct IsPredicate<qel::formalism::Predicate<S>> : std::true_type
{
    using kind = S;
};

/// What a stored field of a record of `repository` writes.
template<typename F>
struct Describe
{
    dl::BasicConstructorRepository<F> const& repository;

    const void* formalism() const { return repository.get_formalism_repository().get(); }

    template<typename X>
    FieldValue operator()(Index<X> index) const
    {
        if constexpr (std::is_same_v<X, qel::formalism::ObjectSymbol>)
            return { .kind = FieldKind::reference, .index = index.value, .repository = formalism(), .target = &object_reference };
        else if constexpr (IsPredicate<X>::value)
            return { .kind = FieldKind::reference,
                     .index = index.value,
                     .repository = formalism(),
                     .target = &predicate_reference<typename IsPredicate<X>::kind> };
        else
            return { .kind = FieldKind::reference, .index = index.value, .repository = &repository, .target = reference<X, F> };
    }

    template<typename... Xs>
    FieldValue operator()(const Variant<Index<Xs>...>& variant) const
    {
        FieldValue value { .kind = FieldKind::alternative,
                           .alternative = variant.index(),
                           .repository = &repository,
                           .alternatives = Alternatives<F, Variant<Index<Xs>...>>::writers };
        if (variant.has_value())
            value.index = variant.apply([](const auto& alternative) { return alternative.value; });
        return value;
    }

    FieldValue operator()(const dl::ObjectList& objects) const
    {
        return index_list(objects, formalism(), &object_reference);
    }

    FieldValue operator()(bool flag) const { return { .kind = FieldKind::boolean, .flag = flag }; }
    FieldValue operator()(std::uint32_t number) const { return { .kind = FieldKind::number, .index = number }; }
    FieldValue operator()(const String& name) const { return { .kind = FieldKind::text, .text = name.view() }; }

    /// A declaration's identifier: its stored 32-bit value.
    template<typename C>
    FieldValue operator()(dl::ArgumentIdentifier<C> identifier) const
    {
        return { .kind = FieldKind::number, .index = identifier.value };
    }
    template<typename C>
    FieldValue operator()(dl::RegisterIdentifier<C> identifier) const
    {
        return { .kind = FieldKind::number, .index = identifier.value };
    }
};

/// The column reader of the field `Member` of the records of X: looks the
/// record up (only once the column is selected) and writes the field.
template<typename X, typename F, auto Member>
void read_column(Dictionaries::Archive& archive, std::string_view name, void const* value)
{
    const auto& view = *static_cast<ConstructorView<X, F> const*>(value);
    const auto& record = view.get_data();
    write_field(archive, name, Describe<F> { *view.repository }(record.*Member));
}

template<typename X, typename F, auto Member>
constexpr Column field(std::string_view name)
{
    return { name, &read_column<X, F, Member> };
}

/// The columns of the records of X laid out as `Layout`, in schema order.
template<typename X, typename F, typename Layout>
struct LayoutColumns;

template<typename X, typename F, typename Self>
struct LayoutColumns<X, F, sem::NullaryData<Self>>
{
    static constexpr std::array<Column, 0> columns {};
};

template<typename X, typename F, typename Self, typename S>
struct LayoutColumns<X, F, sem::PredicateData<Self, S>>
{
    using L = sem::PredicateData<Self, S>;
    static constexpr std::array columns { field<X, F, &L::predicate>("predicate"), field<X, F, &L::polarity>("polarity") };
};

template<typename X, typename F, typename Self, typename C>
struct LayoutColumns<X, F, sem::UnaryData<Self, C>>
{
    using L = sem::UnaryData<Self, C>;
    static constexpr std::array columns { field<X, F, &L::arg>("arg") };
};

template<typename X, typename F, typename Self, typename Left, typename Right>
struct LayoutColumns<X, F, sem::BinaryData<Self, Left, Right>>
{
    using L = sem::BinaryData<Self, Left, Right>;
    static constexpr std::array columns { field<X, F, &L::lhs>("lhs"), field<X, F, &L::rhs>("rhs") };
};

template<typename X, typename F, typename Self, typename Left, typename Mid, typename Right>
struct LayoutColumns<X, F, sem::TernaryData<Self, Left, Mid, Right>>
{
    using L = sem::TernaryData<Self, Left, Mid, Right>;
    static constexpr std::array columns { field<X, F, &L::lhs>("lhs"), field<X, F, &L::mid>("mid"), field<X, F, &L::rhs>("rhs") };
};

template<typename X, typename F, typename Self, typename R>
struct LayoutColumns<X, F, sem::NumberRestrictionData<Self, R>>
{
    using L = sem::NumberRestrictionData<Self, R>;
    static constexpr std::array columns { field<X, F, &L::n>("n"), field<X, F, &L::role>("role") };
};

template<typename X, typename F, typename Self, typename R, typename C>
struct LayoutColumns<X, F, sem::QualifiedNumberRestrictionData<Self, R, C>>
{
    using L = sem::QualifiedNumberRestrictionData<Self, R, C>;
    static constexpr std::array columns { field<X, F, &L::n>("n"), field<X, F, &L::role>("role"), field<X, F, &L::concept_>("concept") };
};

/// The row lists the objects before the role, unlike the record.
template<typename X, typename F, typename Self, typename R>
struct LayoutColumns<X, F, sem::RoleFillersData<Self, R>>
{
    using L = sem::RoleFillersData<Self, R>;
    static constexpr std::array columns { field<X, F, &L::objects>("objects"), field<X, F, &L::role>("role") };
};

template<typename X, typename F, typename Self>
struct LayoutColumns<X, F, sem::ObjectListData<Self>>
{
    using L = sem::ObjectListData<Self>;
    static constexpr std::array columns { field<X, F, &L::objects>("objects") };
};

template<typename X, typename F, typename Self>
struct LayoutColumns<X, F, sem::ObjectData<Self>>
{
    using L = sem::ObjectData<Self>;
    static constexpr std::array columns { field<X, F, &L::object>("object") };
};

/// The concept-or-role argument: a reference to the argument's row in the
/// family's concept or role handle table, whichever it is.
template<typename X, typename F, typename Self>
struct LayoutColumns<X, F, dl::ConceptOrRoleData<Self>>
{
    using L = dl::ConceptOrRoleData<Self>;
    static constexpr std::array columns { field<X, F, &L::arg>("arg") };
};

/// A reference kind's column is named after its declaration's kind.
template<typename X, typename F, typename Self, typename D>
struct LayoutColumns<X, F, sem::ReferenceData<Self, D>>
{
    using L = sem::ReferenceData<Self, D>;
    static constexpr std::array columns { field<X, F, &L::reference>(dl::DeclarationTraits<D>::kind) };
};

/// A constant's column is its value.
template<typename X, typename F, typename Self, typename T>
struct LayoutColumns<X, F, sem::IdentifierData<Self, T>>
{
    using L = sem::IdentifierData<Self, T>;
    static constexpr std::array columns { field<X, F, &L::identifier>("value") };
};

template<typename X, typename F, typename D>
struct LayoutColumns<X, F, dl::DeclarationData<D>>
{
    using L = dl::DeclarationData<D>;
    static constexpr std::array columns { field<X, F, &L::name>("name"), field<X, F, &L::identifier>("identifier") };
};

/// A category handle's one column: its kind record.
template<typename X, typename F>
struct HandleColumns
{
    static constexpr std::array columns { field<X, F, &Data<X>::variant>("variant") };
};

template<typename X, typename F>
constexpr auto const& columns_of()
{
    if constexpr (dl::ConstructorKind<X>)
        return LayoutColumns<X, F, typename dl::KindTraits<X>::Layout>::columns;
    else if constexpr (dl::is_declaration_v<X, F>)
        return LayoutColumns<X, F, dl::DeclarationData<X>>::columns;
    else
        return HandleColumns<X, F>::columns;
}

template<typename F, typename L>
struct Declarations;
template<typename F, typename... Xs>
struct Declarations<F, TypeList<Xs...>>
{
    static constexpr FamilyDeclarations<F> make() { return { table_type<ConstructorView<Xs, F>>(columns_of<Xs, F>())... }; }
};

/// Family F's declarations, in table order.
template<typename F>
constexpr FamilyDeclarations<F> make_declarations()
{
    return Declarations<F, dl::ConstructorTables<F>>::make();
}

/// The members of F's group of the native type list: every declaration, in order.
template<typename F, typename Indices = std::make_index_sequence<dl::ConstructorTables<F>::size>>
struct Members;
template<typename F, std::size_t... Is>
struct Members<F, std::index_sequence<Is...>>
{
    static constexpr NativeType const* list[] = { &DeclarationsOf<F>::types[Is]... };
};

}
