#pragma once

// The views of the planning formalism's predicates, one table type per
// predicate kind; their rows are named by the atomic description-logic
// constructors and by the planning formalism's own writers alike.

#include "qel/formalism/repository.hpp"
#include "serialization/native_type.hpp"

#include <boost/json/value.hpp>

#include <cstdint>

namespace zub::serialization::types
{

template<typename S>
using PredicateView = View<Index<qel::formalism::Predicate<S>>, qel::formalism::Repository>;

extern NativeType const static_predicate_view;
extern NativeType const fluent_predicate_view;
extern NativeType const derived_predicate_view;

/// The reference text of the predicate `index` of kind S, viewed at the first
/// layer from `formalism` (a `qel::formalism::Repository`) outwards that holds
/// it, so that a predicate has one row however it is reached;
/// `std::out_of_range` "Symbol index not found in any repository layer." when
/// no layer does. Defined for the three predicate kinds.
template<typename S>
boost::json::value predicate_reference(Dictionaries::Archive const& archive, void const* formalism, std::uint32_t index);

}

namespace zub::serialization
{
template<>
inline constexpr NativeType const* declaration_of<types::PredicateView<qel::formalism::StaticTag>> = &types::static_predicate_view;
template<>
inline constexpr NativeType const* declaration_of<types::PredicateView<qel::formalism::FluentTag>> = &types::fluent_predicate_view;
template<>
inline constexpr NativeType const* declaration_of<types::PredicateView<qel::formalism::DerivedTag>> = &types::derived_predicate_view;
}
