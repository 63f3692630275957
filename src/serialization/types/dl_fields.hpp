#pragma once

// The fields of description-logic records as the row writers read them: one
// erased description of a stored field (`FieldValue`), written into a row by
// one non-template function. The typed code that reads a field and makes its
// description lives in dl_declarations.hpp.

#include "kr/dl/semantics/layouts.hpp"
#include "serialization/dictionaries.hpp"

#include <boost/json/value.hpp>

#include <cstdint>
#include <span>
#include <string_view>

namespace zub::serialization::types
{

/// The reference text of the record `index` of one target type: its row
/// written if it is new. `repository` is what the target's views are bound to
/// (the constructor repository of the record, or the planning formalism
/// layer from which a predicate or an object is searched).
using ReferenceWriter = boost::json::value (*)(Dictionaries::Archive const& archive, void const* repository, std::uint32_t index);

/// How a stored field is written into its column.
enum class FieldKind : std::uint8_t
{
    /// A JSON string: the reference text of `index` through `target`.
    reference,
    /// A JSON bool.
    boolean,
    /// A JSON unsigned integer.
    number,
    /// A JSON string holding every byte of `text`.
    text,
    /// A JSON array of the reference texts of `objects` (planning objects
    /// searched from `repository`) in stored order.
    objects,
    /// The reference text of the active alternative `alternative` (no_value
    /// for none) of a stored variant, whose index is `index`, through
    /// `alternatives[alternative]`.
    alternative,
};

struct FieldValue
{
    FieldKind kind;
    std::uint32_t index = 0;
    bool flag = false;
    std::string_view text {};
    std::span<talvo::kr::dl::ObjectIndex const> objects {};
    void const* repository = nullptr;
    ReferenceWriter target = nullptr;
    std::uint8_t alternative = 0;
    std::span<ReferenceWriter const> alternatives {};
};

/// Sets the column `name` of the archive's row to the JSON value of `field`.
/// An empty variant throws `std::runtime_error` "variant::apply: no value"
/// before anything is written; a failed nested write leaves the column unset.
void write_field(Dictionaries::Archive& archive, std::string_view name, FieldValue const& field);

/// The reference text of the planning object `index`, viewed at the first
/// layer from `formalism` outwards that holds it; `std::out_of_range` "Symbol
/// index not found in any repository layer." when none does.
boost::json::value object_reference(Dictionaries::Archive const& archive, void const* formalism, std::uint32_t index);

}
