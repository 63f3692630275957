#pragma once

// The column lists of a policy family's table types, one per record shape.
// Each column is a thin typed reader that hands its field, as `Describe`
// sees it, to the one non-template writer (dl_fields.cpp): little code per
// type. A reader looks its record up only once its column is selected.
// Included by the family units only: it instantiates the family's readers.

#include "kr/ps/repository.hpp"
#include "serialization/types/dl_constructors.hpp"
#include "serialization/types/dl_fields.hpp"
#include "serialization/types/policies.hpp"

#include <array>
#include <cstdint>
#include <string_view>
#include <type_traits>
#include <utility>

namespace zub::serialization::types::policy_declarations
{
namespace ps = talvo::kr::ps;
using talvo::kr::DlTag;

template<typename R>
struct Describe;

/// The field of the member `position` of the stored list at `elements` (of
/// type List), whose references are into the repository at `repository`.
template<typename R, typename List>
FieldValue describe_element(void const* repository, void const* elements, std::size_t position)
{
    return Describe<R> { *static_cast<R const*>(repository) }((*static_cast<List const*>(elements))[position]);
}

/// What a stored field of a record of `repository` (of type R) writes.
template<typename R>
struct Describe
{
    R const& repository;

    /// Where the records of X are: the policy repository itself, or the
    /// constructor repository it holds (constructors and the declarations of
    /// registers and arguments); the views of X are over that repository.
    template<typename X>
    static constexpr bool in_constructors = !R::template stores<X>;
    using Constructors = talvo::kr::dl::BasicConstructorRepository<typename R::Family>;

    template<typename X>
    void const* holder() const
    {
        if constexpr (in_constructors<X>)
            return repository.get_dl_repository().get();
        else
            return &repository;
    }

    template<typename X>
    static constexpr ReferenceWriter target()
    {
        if constexpr (in_constructors<X>)
            return &view_reference<X, Constructors>;
        else
            return &view_reference<X, R>;
    }

    template<typename X>
    FieldValue operator()(Index<X> index) const
    {
        return { .kind = FieldKind::reference, .index = index.value, .repository = holder<X>(), .target = target<X>() };
    }

    template<typename... Xs>
    FieldValue operator()(const Variant<Index<Xs>...>& variant) const
    {
        static constexpr ReferenceWriter writers[] = { &view_reference<Xs, R>... };
        FieldValue value { .kind = FieldKind::alternative, .alternative = variant.index(), .repository = &repository, .alternatives = writers };
        if (variant.has_value())
            value.index = variant.apply([](const auto& alternative) { return alternative.value; });
        return value;
    }

    template<typename X>
    FieldValue operator()(const Vector<Index<X>>& indices) const
    {
        return index_list(indices, holder<X>(), target<X>());
    }

    /// A list of variants or of index lists.
    template<typename E>
    FieldValue operator()(const Vector<E>& elements) const
    {
        return { .kind = FieldKind::elements,
                 .repository = &repository,
                 .elements = &elements,
                 .count = elements.size(),
                 .element = &describe_element<R, Vector<E>> };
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

/// The name first, then the constructor (the record's `feature`), although
/// the record holds the constructor first.
template<typename F, typename X, typename R>
struct Columns<ps::ConcreteFeature<F, DlTag, X>, R>
{
    using T = ps::ConcreteFeature<F, DlTag, X>;
    static constexpr std::array columns { field<T, R, &Data<T>::symbol>("symbol"), field<T, R, &Data<T>::feature>("expression") };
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

/// The Ext rule variant: its name, then the reference of its rule in the
/// table of the rule's kind (unlike the handles, it has a name beside its
/// `variant`).
template<typename R>
struct Columns<ps::Rule<talvo::kr::ExtFamilyTag>, R>
{
    using T = ps::Rule<talvo::kr::ExtFamilyTag>;
    static constexpr std::array columns { field<T, R, &Data<T>::symbol>("symbol"), field<T, R, &Data<T>::variant>("variant") };
};

/// The module rules' source and target memory states and conditions, then
/// what their kind adds.
template<typename T, typename R>
constexpr auto rule_columns(auto... kind_columns)
{
    return std::array { field<T, R, &Data<T>::source>("source"),
                        field<T, R, &Data<T>::target>("target"),
                        field<T, R, &Data<T>::conditions>("conditions"),
                        kind_columns... };
}

/// The load and choose rules: "effects" comes before "feature" and
/// "register" (the record's `reg`), although the record holds the effects
/// last.
template<typename K, typename R>
    requires ps::ext::RegisterRule<ps::ext::Rule<K>>
struct Columns<ps::ext::Rule<K>, R>
{
    using T = ps::ext::Rule<K>;
    static constexpr auto columns = rule_columns<T, R>(field<T, R, &Data<T>::effects>("effects"),
                                                       field<T, R, &Data<T>::feature>("feature"),
                                                       field<T, R, &Data<T>::reg>("register"));
};

template<typename R>
struct Columns<ps::ext::Rule<ps::ext::SketchTag>, R>
{
    using T = ps::ext::Rule<ps::ext::SketchTag>;
    static constexpr auto columns = rule_columns<T, R>(field<T, R, &Data<T>::effects>("effects"));
};

template<typename R>
struct Columns<ps::ext::Rule<ps::ext::DoTag>, R>
{
    using T = ps::ext::Rule<ps::ext::DoTag>;
    static constexpr auto columns = rule_columns<T, R>(field<T, R, &Data<T>::effects>("effects"),
                                                       field<T, R, &Data<T>::action_name>("action_name"),
                                                       field<T, R, &Data<T>::arguments>("arguments"));
};

/// No effects; each argument is the reference of its active alternative's
/// feature row.
template<typename R>
struct Columns<ps::ext::Rule<ps::ext::CallTag>, R>
{
    using T = ps::ext::Rule<ps::ext::CallTag>;
    static constexpr auto columns = rule_columns<T, R>(field<T, R, &Data<T>::callee>("callee"), field<T, R, &Data<T>::arguments>("arguments"));
};

/// Memory states and module symbols: their name.
template<typename T, typename R>
    requires std::is_base_of_v<ps::ext::NameRecord<T>, Data<T>>
struct Columns<T, R>
{
    static constexpr std::array columns { field<T, R, &Data<T>::name>("name") };
};

template<typename R>
struct Columns<ps::ext::Module, R>
{
    using T = ps::ext::Module;
    static constexpr std::array columns { field<T, R, &Data<T>::symbol>("symbol"),
                                          field<T, R, &Data<T>::concept_arguments>("concept_arguments"),
                                          field<T, R, &Data<T>::role_arguments>("role_arguments"),
                                          field<T, R, &Data<T>::boolean_arguments>("boolean_arguments"),
                                          field<T, R, &Data<T>::numerical_arguments>("numerical_arguments"),
                                          field<T, R, &Data<T>::concept_registers>("concept_registers"),
                                          field<T, R, &Data<T>::role_registers>("role_registers"),
                                          field<T, R, &Data<T>::concept_features>("concept_features"),
                                          field<T, R, &Data<T>::role_features>("role_features"),
                                          field<T, R, &Data<T>::boolean_features>("boolean_features"),
                                          field<T, R, &Data<T>::numerical_features>("numerical_features"),
                                          field<T, R, &Data<T>::entry_memory_state>("entry_memory_state"),
                                          field<T, R, &Data<T>::memory_states>("memory_states"),
                                          field<T, R, &Data<T>::memory_transitions>("memory_transitions") };
};

template<typename R>
struct Columns<ps::ext::ModuleProgram, R>
{
    using T = ps::ext::ModuleProgram;
    static constexpr std::array columns { field<T, R, &Data<T>::entry_module>("entry_module"), field<T, R, &Data<T>::modules>("modules") };
};

template<typename G, typename L>
struct Declarations;
template<typename G, typename... Ts>
struct Declarations<G, TypeList<Ts...>>
{
    using F = PolicyGroupFamily<G>;
    static constexpr PolicyDeclarations<G> make() { return { table_type<PolicyView<Ts, F>>(Columns<Ts, ps::Repository<F>>::columns)... }; }
};

/// Group G's declarations, in native-type order.
template<typename G>
constexpr PolicyDeclarations<G> make_declarations()
{
    return Declarations<G, PolicyTables<G>>::make();
}

/// The members of G's group of the native type list: every declaration, in order.
template<typename G, typename Indices = std::make_index_sequence<PolicyTables<G>::size>>
struct Members;
template<typename G, std::size_t... Is>
struct Members<G, std::index_sequence<Is...>>
{
    static constexpr NativeType const* list[] = { &PolicyDeclarationsOf<G>::types[Is]... };
};

}
