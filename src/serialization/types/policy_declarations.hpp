#pragma once

// The declarations of a policy family's table types: per record shape one
// constant column list, in schema order, whose entries are thin typed readers
// of one field each. A reader looks the record up (only once its column is
// selected), describes the field (`FieldValue`) and hands it to the one
// non-template writer (dl_fields.cpp). A column's kind follows from the
// field's type: an index becomes a reference into the table of its own type
// over the same repository, a stored variant a reference to its active
// alternative, a stored index list an array of references in stored order,
// a name a string and a flag a bool. The one column that a row spells
// otherwise than its record is the concrete feature's "expression": its
// constructor, viewed over the constructor repository that the policy
// repository holds. Included by the family units only: it instantiates the
// family's readers.

#include "kr/ps/repository.hpp"
#include "serialization/types/dl_constructors.hpp"
#include "serialization/types/dl_fields.hpp"
#include "serialization/types/policies.hpp"

#include <array>
#include <cstdint>
#include <string_view>
#include <utility>

namespace zub::serialization::types::policy_declarations
{
namespace ps = talvo::kr::ps;
using talvo::kr::DlTag;

/// What a stored field of a record of `repository` (of type R) writes.
template<typename R>
struct Describe
{
    R const& repository;

    template<typename X>
    FieldValue operator()(Index<X> index) const
    {
        return { .kind = FieldKind::reference, .index = index.value, .repository = &repository, .target = &view_reference<X, R> };
    }

    template<typename... Xs>
    FieldValue operator()(const Variant<Index<Xs>...>& variant) const
    {
        static constexpr ReferenceWriter writers[] = { &view_reference<Xs, R>... };
        FieldValue value { .kind = FieldKind::alternative, .repository = &repository, .alternative = variant.index(), .alternatives = writers };
        if (variant.has_value())
            value.index = variant.apply([](const auto& alternative) { return alternative.value; });
        return value;
    }

    template<typename X>
    FieldValue operator()(const Vector<Index<X>>& indices) const
    {
        return index_list(indices, &repository, &view_reference<X, R>);
    }

    FieldValue operator()(const String& text) const { return { .kind = FieldKind::text, .text = text.view() }; }
    FieldValue operator()(bool flag) const { return { .kind = FieldKind::boolean, .flag = flag }; }
};

/// The column reader of the field `Member` of the records of T in R.
template<typename T, typename R, auto Member>
void read_column(Dictionaries::Archive& archive, std::string_view name, void const* value)
{
    const auto& view = *static_cast<View<Index<T>, R> const*>(value);
    write_field(archive, name, Describe<R> { *view.repository }(view.get_data().*Member));
}

template<typename T, typename R, auto Member>
constexpr Column field(std::string_view name)
{
    return { name, &read_column<T, R, Member> };
}

/// The "expression" column of a concrete feature: its constructor (the
/// record's `feature`), viewed over the repository's constructor repository.
template<typename T, typename R>
void read_expression(Dictionaries::Archive& archive, std::string_view name, void const* value)
{
    const auto& view = *static_cast<View<Index<T>, R> const*>(value);
    const auto constructor = view.get_data().feature;
    using Constructor = typename decltype(constructor)::Tag;
    using Family = typename R::Family;
    write_field(archive,
                name,
                { .kind = FieldKind::reference,
                  .index = constructor.value,
                  .repository = view.repository->get_dl_repository().get(),
                  .target = &view_reference<Constructor, talvo::kr::dl::BasicConstructorRepository<Family>> });
}

/// The columns of the records of T in R, in schema order.
template<typename T, typename R>
struct Columns;

/// Features, condition and effect variants and their concrete variants: the
/// held record.
template<typename T, typename R>
    requires requires(const Data<T>& record) { record.variant; }
struct Columns<T, R>
{
    static constexpr std::array columns { field<T, R, &Data<T>::variant>("variant") };
};

/// The name first, then the constructor, although the record holds the
/// constructor first.
template<typename F, typename X, typename R>
struct Columns<ps::ConcreteFeature<F, DlTag, X>, R>
{
    using T = ps::ConcreteFeature<F, DlTag, X>;
    static constexpr std::array columns { field<T, R, &Data<T>::symbol>("symbol"), Column { "expression", &read_expression<T, R> } };
};

template<typename F, typename X, typename K, typename R>
struct Columns<ps::ConcreteCondition<F, DlTag, X, K>, R>
{
    using T = ps::ConcreteCondition<F, DlTag, X, K>;
    static constexpr std::array columns { field<T, R, &Data<T>::feature>("feature") };
};

template<typename F, typename X, typename K, typename R>
struct Columns<ps::ConcreteEffect<F, DlTag, X, K>, R>
{
    using T = ps::ConcreteEffect<F, DlTag, X, K>;
    static constexpr std::array columns { field<T, R, &Data<T>::feature>("feature") };
};

template<typename R>
struct Columns<ps::Rule<talvo::kr::BaseFamilyTag>, R>
{
    using T = ps::Rule<talvo::kr::BaseFamilyTag>;
    static constexpr std::array columns { field<T, R, &Data<T>::symbol>("symbol"),
                                          field<T, R, &Data<T>::conditions>("conditions"),
                                          field<T, R, &Data<T>::effects>("effects") };
};

template<typename R>
struct Columns<ps::base::Sketch, R>
{
    using T = ps::base::Sketch;
    static constexpr std::array columns { field<T, R, &Data<T>::boolean_features>("boolean_features"),
                                          field<T, R, &Data<T>::numerical_features>("numerical_features"),
                                          field<T, R, &Data<T>::rules>("rules") };
};

/// A literal's feature is a one-alternative variant: an empty one fails its
/// column like every empty variant.
template<typename R>
struct Columns<talvo::kr::uns::ClassifierLiteral, R>
{
    using T = talvo::kr::uns::ClassifierLiteral;
    static constexpr std::array columns { field<T, R, &Data<T>::feature>("feature"), field<T, R, &Data<T>::polarity>("polarity") };
};

template<typename R>
struct Columns<talvo::kr::uns::ClassifierClause, R>
{
    using T = talvo::kr::uns::ClassifierClause;
    static constexpr std::array columns { field<T, R, &Data<T>::literals>("literals") };
};

template<typename R>
struct Columns<talvo::kr::uns::Classifier, R>
{
    using T = talvo::kr::uns::Classifier;
    static constexpr std::array columns { field<T, R, &Data<T>::symbol>("symbol"),
                                          field<T, R, &Data<T>::features>("features"),
                                          field<T, R, &Data<T>::clauses>("clauses") };
};

template<typename F, typename L>
struct Declarations;
template<typename F, typename... Ts>
struct Declarations<F, TypeList<Ts...>>
{
    static constexpr PolicyDeclarations<F> make() { return { table_type<PolicyView<Ts, F>>(Columns<Ts, ps::Repository<F>>::columns)... }; }
};

/// Family F's declarations, in native-type order.
template<typename F>
constexpr PolicyDeclarations<F> make_declarations()
{
    return Declarations<F, PolicyTables<F>>::make();
}

/// The members of F's group of the native type list: every declaration, in order.
template<typename F, typename Indices = std::make_index_sequence<PolicyTables<F>::size>>
struct Members;
template<typename F, std::size_t... Is>
struct Members<F, std::index_sequence<Is...>>
{
    static constexpr NativeType const* list[] = { &PolicyDeclarationsOf<F>::types[Is]... };
};

}
