#pragma once

// The native types of the planning formalism: the views of its symbols and of
// its relation bindings, in the order of the formalism repository's two packs,
// then the views of its inline values. Each type belongs to one family, whose
// unit (types/planning_*.cpp) defines the declarations of its members in one
// array; a type of no family has no declaration here (the object and
// predicate views are declared by formalism.hpp and predicates.hpp).

#include "foundation/type_list.hpp"
#include "qel/formalism/repository.hpp"
#include "serialization/native_type.hpp"
#include "serialization/types/formalism.hpp"
#include "serialization/types/predicates.hpp"

#include <array>
#include <cstdint>
#include <type_traits>

namespace zub::serialization::types
{

using qel::formalism::Repository;

template<typename X>
using SymbolView = View<Index<X>, Repository>;
template<typename B>
using BindingView = View<qel::formalism::BindingIndex<B>, Repository>;
template<typename X>
using DataView = View<Data<X>, Repository>;

namespace detail
{
template<template<typename> typename Of, typename List>
struct MapTypes;
template<template<typename> typename Of, typename... Ts>
struct MapTypes<Of, TypeList<Ts...>>
{
    using type = TypeList<Of<Ts>...>;
};
}

/// The symbol views, in the order of the repository's symbol pack.
using PlanningSymbolViews = detail::MapTypes<SymbolView, Repository::Symbols::Types>::type;
/// The relation-binding views, in the order of the repository's relation pack.
using PlanningBindingViews = detail::MapTypes<BindingView, Repository::Relations::Types>::type;

namespace qfp = qel::formalism::planning;

/// The inline values that records store and that have tables of their own.
using PlanningDataValues = TypeList<qel::formalism::Term,
                                    qfp::FunctionExpression<qel::LiftedTag>,
                                    qfp::FunctionExpression<qel::GroundTag>,
                                    qfp::ArithmeticOperator<qel::LiftedTag>,
                                    qfp::ArithmeticOperator<qel::GroundTag>,
                                    qfp::BooleanOperator<qel::LiftedTag>,
                                    qfp::BooleanOperator<qel::GroundTag>,
                                    qfp::NumericEffectOperator<qel::LiftedTag, qel::formalism::FluentTag>,
                                    qfp::NumericEffectOperator<qel::LiftedTag, qel::formalism::AuxiliaryTag>,
                                    qfp::NumericEffectOperator<qel::GroundTag, qel::formalism::FluentTag>,
                                    qfp::NumericEffectOperator<qel::GroundTag, qel::formalism::AuxiliaryTag>,
                                    qfp::FDRFact<qel::formalism::FluentTag>>;
using PlanningDataViews = detail::MapTypes<DataView, PlanningDataValues>::type;

/// Every planning formalism type in native-type order.
using PlanningFormalismViews = concat_t<PlanningSymbolViews, PlanningBindingViews, PlanningDataViews>;

/// The unit that declares a type.
enum class PlanningFamily : std::uint8_t
{
    none,
    /// Symbols, atoms, literals, terms, functions, function terms and their
    /// values, and the predicate and function bindings.
    symbols,
    /// Numeric operators and function expressions, conjunctive conditions,
    /// FDR variables and facts.
    expressions,
    /// Numeric, conditional and conjunctive effects, actions, axioms and their
    /// bindings, the metric, the domain and the tasks.
    structures,
};

template<typename V>
inline constexpr PlanningFamily family_of = PlanningFamily::none;

template<>
inline constexpr PlanningFamily family_of<SymbolView<qel::formalism::Variable>> = PlanningFamily::symbols;
template<typename S>
inline constexpr PlanningFamily family_of<SymbolView<qel::formalism::Function<S>>> = PlanningFamily::symbols;
template<typename T, typename S>
inline constexpr PlanningFamily family_of<SymbolView<qfp::Atom<T, S>>> = PlanningFamily::symbols;
template<typename T, typename S>
inline constexpr PlanningFamily family_of<SymbolView<qfp::Literal<T, S>>> = PlanningFamily::symbols;
template<typename T, typename S>
inline constexpr PlanningFamily family_of<SymbolView<qfp::FunctionTerm<T, S>>> = PlanningFamily::symbols;
template<typename T, typename S>
inline constexpr PlanningFamily family_of<SymbolView<qfp::FunctionTermValue<T, S>>> = PlanningFamily::symbols;
template<typename S>
inline constexpr PlanningFamily family_of<BindingView<qel::formalism::Predicate<S>>> = PlanningFamily::symbols;
template<typename S>
inline constexpr PlanningFamily family_of<BindingView<qel::formalism::Function<S>>> = PlanningFamily::symbols;
template<>
inline constexpr PlanningFamily family_of<DataView<qel::formalism::Term>> = PlanningFamily::symbols;

template<typename T>
inline constexpr PlanningFamily family_of<SymbolView<qfp::UnaryOperator<T>>> = PlanningFamily::expressions;
template<typename T, typename K>
inline constexpr PlanningFamily family_of<SymbolView<qfp::BinaryOperator<T, K>>> = PlanningFamily::expressions;
template<typename T>
inline constexpr PlanningFamily family_of<SymbolView<qfp::MultiOperator<T>>> = PlanningFamily::expressions;
template<typename S>
inline constexpr PlanningFamily family_of<SymbolView<qfp::FDRVariable<S>>> = PlanningFamily::expressions;
template<typename T>
inline constexpr PlanningFamily family_of<SymbolView<qfp::ConjunctiveCondition<T>>> = PlanningFamily::expressions;
template<typename T>
inline constexpr PlanningFamily family_of<DataView<qfp::FunctionExpression<T>>> = PlanningFamily::expressions;
template<typename T>
inline constexpr PlanningFamily family_of<DataView<qfp::ArithmeticOperator<T>>> = PlanningFamily::expressions;
template<typename T>
inline constexpr PlanningFamily family_of<DataView<qfp::BooleanOperator<T>>> = PlanningFamily::expressions;
template<typename S>
inline constexpr PlanningFamily family_of<DataView<qfp::FDRFact<S>>> = PlanningFamily::expressions;

template<typename T, typename S>
inline constexpr PlanningFamily family_of<SymbolView<qfp::NumericEffect<T, S>>> = PlanningFamily::structures;
template<typename T>
inline constexpr PlanningFamily family_of<SymbolView<qfp::ConditionalEffect<T>>> = PlanningFamily::structures;
template<typename T>
inline constexpr PlanningFamily family_of<SymbolView<qfp::ConjunctiveEffect<T>>> = PlanningFamily::structures;
template<typename T>
inline constexpr PlanningFamily family_of<SymbolView<qfp::Action<T>>> = PlanningFamily::structures;
template<typename T>
inline constexpr PlanningFamily family_of<SymbolView<qfp::Axiom<T>>> = PlanningFamily::structures;
template<>
inline constexpr PlanningFamily family_of<SymbolView<qfp::Metric>> = PlanningFamily::structures;
template<>
inline constexpr PlanningFamily family_of<SymbolView<qfp::Domain>> = PlanningFamily::structures;
template<typename T>
inline constexpr PlanningFamily family_of<SymbolView<qfp::Task<T>>> = PlanningFamily::structures;
template<typename T>
inline constexpr PlanningFamily family_of<BindingView<qfp::Action<T>>> = PlanningFamily::structures;
template<typename T>
inline constexpr PlanningFamily family_of<BindingView<qfp::Axiom<T>>> = PlanningFamily::structures;
template<typename T, typename S>
inline constexpr PlanningFamily family_of<DataView<qfp::NumericEffectOperator<T, S>>> = PlanningFamily::structures;

namespace detail
{
template<PlanningFamily F, typename List>
struct FamilyMembers;
template<PlanningFamily F, typename... V>
struct FamilyMembers<F, TypeList<V...>>
{
    using type = concat_t<TypeList<>, std::conditional_t<family_of<V> == F, TypeList<V>, TypeList<>>...>;
};
}

/// The members of a family in native-type order: the order of its array.
template<PlanningFamily F>
using PlanningFamilyMembers = typename detail::FamilyMembers<F, PlanningFormalismViews>::type;

template<PlanningFamily F>
using PlanningDeclarations = std::array<NativeType, PlanningFamilyMembers<F>::size>;

/// The declarations of the symbols family (types/planning_symbols.cpp).
extern PlanningDeclarations<PlanningFamily::symbols> const symbol_declarations;
/// The declarations of the expressions family (types/planning_expressions.cpp).
extern PlanningDeclarations<PlanningFamily::expressions> const expression_declarations;
/// The declarations of the structures family (types/planning_structures.cpp).
extern PlanningDeclarations<PlanningFamily::structures> const structure_declarations;

/// The declaration array of a family.
constexpr NativeType const* family_declarations(PlanningFamily family) noexcept
{
    switch (family)
    {
    case PlanningFamily::symbols:
        return symbol_declarations.data();
    case PlanningFamily::expressions:
        return expression_declarations.data();
    case PlanningFamily::structures:
        return structure_declarations.data();
    case PlanningFamily::none:
        break;
    }
    return nullptr;
}

template<typename V>
    requires(family_of<V> != PlanningFamily::none)
constexpr NativeType const* planning_declaration() noexcept
{
    return family_declarations(family_of<V>) + type_list_position_v<V, PlanningFamilyMembers<family_of<V>>>;
}

}

namespace zub::serialization
{
template<typename I>
    requires(types::family_of<View<I, qel::formalism::Repository>> != types::PlanningFamily::none)
inline constexpr NativeType const* declaration_of<View<I, qel::formalism::Repository>> = types::planning_declaration<View<I, qel::formalism::Repository>>();
}
