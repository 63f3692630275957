#pragma once

// The Python fields of the record layouts that constructor kinds share: per
// layout its content fields in declaration order, each with its Python name,
// the name of a Data class property and, after "get_", of a View getter
// unless the row names the getter itself. A new layout adds its row here.

#include "foundation/python/class_triple.hpp"
#include "kr/dl/concept_or_role.hpp"
#include "kr/dl/ext/declarations.hpp"
#include "kr/dl/semantics/layouts.hpp"

#include <string>

namespace talvo::kr::dl::python
{

/// `RecordFields<Layout>::for_each(visit)`: calls `visit` with one
/// `zub::python::Field` per content field of the layout (never its own
/// index), in declaration order.
template<typename Layout>
struct RecordFields;

template<typename Self>
struct RecordFields<semantics::NullaryData<Self>>
{
    template<typename Visit>
    static void for_each(Visit&&)
    {
    }
};

template<typename Self, typename S>
struct RecordFields<semantics::PredicateData<Self, S>>
{
    using L = semantics::PredicateData<Self, S>;
    template<typename Visit>
    static void for_each(Visit&& visit)
    {
        visit(zub::python::field("predicate", &L::predicate));
        visit(zub::python::field("polarity", &L::polarity));
    }
};

template<typename Self, typename C>
struct RecordFields<semantics::UnaryData<Self, C>>
{
    using L = semantics::UnaryData<Self, C>;
    template<typename Visit>
    static void for_each(Visit&& visit)
    {
        visit(zub::python::field("arg", &L::arg));
    }
};

template<typename Self, typename Left, typename Right>
struct RecordFields<semantics::BinaryData<Self, Left, Right>>
{
    using L = semantics::BinaryData<Self, Left, Right>;
    template<typename Visit>
    static void for_each(Visit&& visit)
    {
        visit(zub::python::field("lhs", &L::lhs));
        visit(zub::python::field("rhs", &L::rhs));
    }
};

template<typename Self, typename Left, typename Mid, typename Right>
struct RecordFields<semantics::TernaryData<Self, Left, Mid, Right>>
{
    using L = semantics::TernaryData<Self, Left, Mid, Right>;
    template<typename Visit>
    static void for_each(Visit&& visit)
    {
        visit(zub::python::field("lhs", &L::lhs));
        visit(zub::python::field("mid", &L::mid));
        visit(zub::python::field("rhs", &L::rhs));
    }
};

template<typename Self, typename R>
struct RecordFields<semantics::NumberRestrictionData<Self, R>>
{
    using L = semantics::NumberRestrictionData<Self, R>;
    template<typename Visit>
    static void for_each(Visit&& visit)
    {
        visit(zub::python::field("n", &L::n));
        visit(zub::python::field("role", &L::role));
    }
};

template<typename Self, typename R, typename C>
struct RecordFields<semantics::QualifiedNumberRestrictionData<Self, R, C>>
{
    using L = semantics::QualifiedNumberRestrictionData<Self, R, C>;
    template<typename Visit>
    static void for_each(Visit&& visit)
    {
        visit(zub::python::field("n", &L::n));
        visit(zub::python::field("role", &L::role));
        visit(zub::python::field("concept", &L::concept_));
    }
};

template<typename Self, typename R>
struct RecordFields<semantics::RoleFillersData<Self, R>>
{
    using L = semantics::RoleFillersData<Self, R>;
    template<typename Visit>
    static void for_each(Visit&& visit)
    {
        visit(zub::python::field("role", &L::role));
        visit(zub::python::field("objects", &L::objects));
    }
};

template<typename Self>
struct RecordFields<semantics::ObjectListData<Self>>
{
    using L = semantics::ObjectListData<Self>;
    template<typename Visit>
    static void for_each(Visit&& visit)
    {
        visit(zub::python::field("objects", &L::objects));
    }
};

template<typename Self>
struct RecordFields<semantics::ObjectData<Self>>
{
    using L = semantics::ObjectData<Self>;
    template<typename Visit>
    static void for_each(Visit&& visit)
    {
        visit(zub::python::field("object", &L::object));
    }
};

/// A constant's value: the Data property `identifier`, the View getter `get_value`.
template<typename Self, typename T>
struct RecordFields<semantics::IdentifierData<Self, T>>
{
    using L = semantics::IdentifierData<Self, T>;
    template<typename Visit>
    static void for_each(Visit&& visit)
    {
        visit(zub::python::field("identifier", &L::identifier, "get_value"));
    }
};

template<typename Self>
struct RecordFields<ConceptOrRoleData<Self>>
{
    using L = ConceptOrRoleData<Self>;
    template<typename Visit>
    static void for_each(Visit&& visit)
    {
        visit(zub::python::field("arg", &L::arg));
    }
};

/// A reference to a declaration: its View getter is named after the
/// declaration's kind ("get_register", "get_argument"), not after the field.
template<typename Self, typename D>
struct RecordFields<semantics::ReferenceData<Self, D>>
{
    using L = semantics::ReferenceData<Self, D>;
    template<typename Visit>
    static void for_each(Visit&& visit)
    {
        visit(zub::python::field("reference", &L::reference, "get_" + std::string(DeclarationTraits<D>::kind)));
    }
};

}
