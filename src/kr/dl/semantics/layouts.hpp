#pragma once

// The record layouts that the constructor kinds of every description-logic
// family (and of the feature grammars) share. Each holds the record's own
// index first, then its content fields in declaration order. Records compare
// and hash by their content only, never by their index: equal content means
// one constructor. `identifying_members()` lists the content fields; its
// non-const overload lets a builder fill them in order.

#include "foundation/comparison.hpp"
#include "foundation/formalism/object.hpp"
#include "foundation/index.hpp"
#include "foundation/offset_vector.hpp"
#include "qel/formalism/declarations.hpp"

#include <cstdint>
#include <tuple>

namespace talvo::kr::dl
{
/// The planning objects that constructors name.
using ObjectIndex = zub::Index<zub::formalism::Object<qel::formalism::ObjectTag>>;
using ObjectList = zub::Vector<ObjectIndex>;
}

namespace talvo::kr::dl::semantics
{

/// A kind without fields: all its records are one constructor.
template<typename Self>
struct NullaryData : zub::comparison::Mixin<NullaryData<Self>>
{
    zub::Index<Self> index;

    auto identifying_members() const noexcept { return std::tuple<>(); }
    auto identifying_members() noexcept { return std::tuple<>(); }
};

/// A planning predicate of kind S (static, fluent or derived) and a polarity.
template<typename Self, typename S>
struct PredicateData : zub::comparison::Mixin<PredicateData<Self, S>>
{
    zub::Index<Self> index;
    zub::Index<qel::formalism::Predicate<S>> predicate;
    bool polarity = false;

    auto identifying_members() const noexcept { return std::tie(predicate, polarity); }
    auto identifying_members() noexcept { return std::tie(predicate, polarity); }
};

/// One child of category handle C.
template<typename Self, typename C>
struct UnaryData : zub::comparison::Mixin<UnaryData<Self, C>>
{
    zub::Index<Self> index;
    zub::Index<C> arg;

    auto identifying_members() const noexcept { return std::tie(arg); }
    auto identifying_members() noexcept { return std::tie(arg); }
};

/// Two children, of category handles L and R.
template<typename Self, typename L, typename R>
struct BinaryData : zub::comparison::Mixin<BinaryData<Self, L, R>>
{
    zub::Index<Self> index;
    zub::Index<L> lhs;
    zub::Index<R> rhs;

    auto identifying_members() const noexcept { return std::tie(lhs, rhs); }
    auto identifying_members() noexcept { return std::tie(lhs, rhs); }
};

/// Three children, of category handles L, M and R.
template<typename Self, typename L, typename M, typename R>
struct TernaryData : zub::comparison::Mixin<TernaryData<Self, L, M, R>>
{
    zub::Index<Self> index;
    zub::Index<L> lhs;
    zub::Index<M> mid;
    zub::Index<R> rhs;

    auto identifying_members() const noexcept { return std::tie(lhs, mid, rhs); }
    auto identifying_members() noexcept { return std::tie(lhs, mid, rhs); }
};

/// A count bound and a role child.
template<typename Self, typename R>
struct NumberRestrictionData : zub::comparison::Mixin<NumberRestrictionData<Self, R>>
{
    zub::Index<Self> index;
    std::uint32_t n = 0;
    zub::Index<R> role;

    auto identifying_members() const noexcept { return std::tie(n, role); }
    auto identifying_members() noexcept { return std::tie(n, role); }
};

/// A count bound, a role child and a concept child.
template<typename Self, typename R, typename C>
struct QualifiedNumberRestrictionData : zub::comparison::Mixin<QualifiedNumberRestrictionData<Self, R, C>>
{
    zub::Index<Self> index;
    std::uint32_t n = 0;
    zub::Index<R> role;
    zub::Index<C> concept_;  ///< `concept` is a keyword; Python and the texts call it concept

    auto identifying_members() const noexcept { return std::tie(n, role, concept_); }
    auto identifying_members() noexcept { return std::tie(n, role, concept_); }
};

/// A role child and a list of planning objects, in the order given.
template<typename Self, typename R>
struct RoleFillersData : zub::comparison::Mixin<RoleFillersData<Self, R>>
{
    zub::Index<Self> index;
    zub::Index<R> role;
    ObjectList objects;

    auto identifying_members() const noexcept { return std::tie(role, objects); }
    auto identifying_members() noexcept { return std::tie(role, objects); }
};

/// A list of planning objects, in the order given.
template<typename Self>
struct ObjectListData : zub::comparison::Mixin<ObjectListData<Self>>
{
    zub::Index<Self> index;
    ObjectList objects;

    auto identifying_members() const noexcept { return std::tie(objects); }
    auto identifying_members() noexcept { return std::tie(objects); }
};

/// One planning object.
template<typename Self>
struct ObjectData : zub::comparison::Mixin<ObjectData<Self>>
{
    zub::Index<Self> index;
    ObjectIndex object;

    auto identifying_members() const noexcept { return std::tie(object); }
    auto identifying_members() noexcept { return std::tie(object); }
};

/// A reference to a declaration D (a register or an argument) stored in the
/// same repository.
template<typename Self, typename D>
struct ReferenceData : zub::comparison::Mixin<ReferenceData<Self, D>>
{
    zub::Index<Self> index;
    zub::Index<D> reference;

    auto identifying_members() const noexcept { return std::tie(reference); }
    auto identifying_members() noexcept { return std::tie(reference); }
};

/// One value of type T, the constructor's own (a truth value, an unsigned
/// number): the constants.
template<typename Self, typename T>
struct IdentifierData : zub::comparison::Mixin<IdentifierData<Self, T>>
{
    zub::Index<Self> index;
    T identifier {};

    auto identifying_members() const noexcept { return std::tie(identifier); }
    auto identifying_members() noexcept { return std::tie(identifier); }
};

}
