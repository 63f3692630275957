/*
 * Ties each boolean kind tag to the record type that stores such a constructor and to the word
 * that names it. Most records hold two child handles; the negation holds one, and the constant
 * holds its bool directly. The kind functions in evaluate_booleans.hpp read `lhs` and `rhs`, `arg`
 * or `identifier` from these records, so a layout and its kind function have to agree. The order
 * of the specialisations here carries no meaning: kind order comes from the list in
 * `FamilyKinds<UnsFamilyTag>`.
 */
#pragma once

// The boolean kinds of the Uns family beyond the Base ones: record layout and
// keyword of each (`KindTraits`). The six "n_" comparisons are booleans over
// two numerical children. Children are category handles of the same family.

#include "kr/dl/constructors.hpp"

#include <string_view>

namespace talvo::kr::dl
{

// Compares truth values, not the structure of the children: two different constructors that are
// both false in a state give 0 == 0, hence true.
template<typename F>
struct KindTraits<Boolean<F, BooleanEqTag>>
{
    using Layout = semantics::BinaryData<Boolean<F, BooleanEqTag>, BooleanHandle<F>, BooleanHandle<F>>;
    static constexpr std::string_view keyword = "b_eq";
};

// On two booleans this is exclusive or: 1 and 0 give true, 1 and 1 give false.
template<typename F>
struct KindTraits<Boolean<F, BooleanNeTag>>
{
    using Layout = semantics::BinaryData<Boolean<F, BooleanNeTag>, BooleanHandle<F>, BooleanHandle<F>>;
    static constexpr std::string_view keyword = "b_neq";
};

// With false as 0 and true as 1, this holds only for a false `lhs` and a true `rhs`.
template<typename F>
struct KindTraits<Boolean<F, BooleanLtTag>>
{
    using Layout = semantics::BinaryData<Boolean<F, BooleanLtTag>, BooleanHandle<F>, BooleanHandle<F>>;
    static constexpr std::string_view keyword = "b_lt";
};

// Works as the implication from `lhs` to `rhs`: only 1 <= 0, a true `lhs` with a false `rhs`,
// fails.
template<typename F>
struct KindTraits<Boolean<F, BooleanLeTag>>
{
    using Layout = semantics::BinaryData<Boolean<F, BooleanLeTag>, BooleanHandle<F>, BooleanHandle<F>>;
    static constexpr std::string_view keyword = "b_le";
};

template<typename F>
struct KindTraits<Boolean<F, BooleanGtTag>>
{
    using Layout = semantics::BinaryData<Boolean<F, BooleanGtTag>, BooleanHandle<F>, BooleanHandle<F>>;
    static constexpr std::string_view keyword = "b_gt";
};

template<typename F>
struct KindTraits<Boolean<F, BooleanGeTag>>
{
    using Layout = semantics::BinaryData<Boolean<F, BooleanGeTag>, BooleanHandle<F>, BooleanHandle<F>>;
    static constexpr std::string_view keyword = "b_ge";
};

// The result is a boolean although the children are numerical, so such a record can be a child of
// `b_and` but not of another `n_eq`.
template<typename F>
struct KindTraits<Boolean<F, NumericalEqTag>>
{
    using Layout = semantics::BinaryData<Boolean<F, NumericalEqTag>, NumericalHandle<F>, NumericalHandle<F>>;
    static constexpr std::string_view keyword = "n_eq";
};

template<typename F>
struct KindTraits<Boolean<F, NumericalNeTag>>
{
    using Layout = semantics::BinaryData<Boolean<F, NumericalNeTag>, NumericalHandle<F>, NumericalHandle<F>>;
    static constexpr std::string_view keyword = "n_neq";
};

// Infinite is an ordinary operand here: 5 < infinite holds, infinite < infinite does not.
template<typename F>
struct KindTraits<Boolean<F, NumericalLtTag>>
{
    using Layout = semantics::BinaryData<Boolean<F, NumericalLtTag>, NumericalHandle<F>, NumericalHandle<F>>;
    static constexpr std::string_view keyword = "n_lt";
};

template<typename F>
struct KindTraits<Boolean<F, NumericalLeTag>>
{
    using Layout = semantics::BinaryData<Boolean<F, NumericalLeTag>, NumericalHandle<F>, NumericalHandle<F>>;
    static constexpr std::string_view keyword = "n_le";
};

template<typename F>
struct KindTraits<Boolean<F, NumericalGtTag>>
{
    using Layout = semantics::BinaryData<Boolean<F, NumericalGtTag>, NumericalHandle<F>, NumericalHandle<F>>;
    static constexpr std::string_view keyword = "n_gt";
};

template<typename F>
struct KindTraits<Boolean<F, NumericalGeTag>>
{
    using Layout = semantics::BinaryData<Boolean<F, NumericalGeTag>, NumericalHandle<F>, NumericalHandle<F>>;
    static constexpr std::string_view keyword = "n_ge";
};

// Has no children; evaluation returns the stored bool whatever the state is.
template<typename F>
struct KindTraits<Boolean<F, BooleanConstantTag>>
{
    using Layout = semantics::IdentifierData<Boolean<F, BooleanConstantTag>, bool>;
    static constexpr std::string_view keyword = "b_const";
};

// Takes exactly two children, so a conjunction of three conditions needs one `b_and` as a child of
// another.
template<typename F>
struct KindTraits<Boolean<F, AndTag>>
{
    using Layout = semantics::BinaryData<Boolean<F, AndTag>, BooleanHandle<F>, BooleanHandle<F>>;
    static constexpr std::string_view keyword = "b_and";
};

template<typename F>
struct KindTraits<Boolean<F, OrTag>>
{
    using Layout = semantics::BinaryData<Boolean<F, OrTag>, BooleanHandle<F>, BooleanHandle<F>>;
    static constexpr std::string_view keyword = "b_or";
};

// The single child is read as `arg`, and the tag has no `Connective`, so negation has its own
// `evaluate_kind` overload.
template<typename F>
struct KindTraits<Boolean<F, NotTag>>
{
    using Layout = semantics::UnaryData<Boolean<F, NotTag>, BooleanHandle<F>>;
    static constexpr std::string_view keyword = "b_not";
};

}
