/*
 * Declares one table type for each of the static, fluent and derived predicate kinds and writes
 * references to their rows. The column readers reach name and arity through a layered repository
 * lookup, while `predicate_reference` builds a view from a bare repository pointer and index and
 * passes it to the archive's dictionaries.
 */
#include "serialization/types/predicates.hpp"

namespace zub::serialization::types
{

namespace
{
using qel::formalism::DerivedTag;
using qel::formalism::FluentTag;
using qel::formalism::StaticTag;

/// The predicate's record, read from the first layer from the view's own
/// outwards that holds it.
template<typename S>
const Data<qel::formalism::Predicate<S>>& record_of(const PredicateView<S>& view)
{
    return qel::formalism::Repository::lookup<qel::formalism::Predicate<S>>(view.repository, view.index.value);
}

template<typename S>
const String& predicate_name(const PredicateView<S>& view)
{
    return record_of(view).name;
}

template<typename S>
std::uint32_t predicate_arity(const PredicateView<S>& view)
{
    return record_of(view).arity;
}

// A template, because the readers' addresses differ for each kind.
template<typename S>
constexpr Column predicate_columns[] = { column<PredicateView<S>, &predicate_name<S>>("name"), column<PredicateView<S>, &predicate_arity<S>>("arity") };
}

constinit NativeType const static_predicate_view = table_type<PredicateView<StaticTag>>(predicate_columns<StaticTag>);
constinit NativeType const fluent_predicate_view = table_type<PredicateView<FluentTag>>(predicate_columns<FluentTag>);
constinit NativeType const derived_predicate_view = table_type<PredicateView<DerivedTag>>(predicate_columns<DerivedTag>);

template<typename S>
boost::json::value predicate_reference(Dictionaries::Archive const& archive, void const* formalism, std::uint32_t index)
{
    using Predicate = qel::formalism::Predicate<S>;
    // The cast checks nothing: `formalism` must point to a `qel::formalism::Repository`.
    const auto* start = static_cast<qel::formalism::Repository const*>(formalism);
    // If an inner layer B lies over A and A holds index 3, starting from B or from A gives the
    // same view (A, 3).
    const PredicateView<S> view(qel::formalism::Repository::find_layer<Predicate>(start, index), Index<Predicate>(index));
    return archive.dictionaries->to_value(native_type_of<PredicateView<S>>(), &view, archive.owner);
}

// The template's body is visible only here, so other units link against these three
// instantiations.
template boost::json::value predicate_reference<StaticTag>(Dictionaries::Archive const&, void const*, std::uint32_t);
template boost::json::value predicate_reference<FluentTag>(Dictionaries::Archive const&, void const*, std::uint32_t);
template boost::json::value predicate_reference<DerivedTag>(Dictionaries::Archive const&, void const*, std::uint32_t);

}
