#pragma once

// The fields of interned records (description-logic constructors, policy
// records) as the row writers read them: one erased description of a stored
// field (`FieldValue`), written into a row by one non-template function. The
// typed code that reads a field and makes its description lives with each
// family's declarations (dl_declarations.hpp, policy_declarations.hpp).

#include "foundation/view.hpp"
#include "serialization/native_type.hpp"
#include "serialization/types/formalism.hpp"

#include <boost/json/value.hpp>

#include <cstddef>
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

/// The reference writer of the records of X viewed over repositories of type
/// R: the reference text of `View<Index<X>, R>` at (`repository`, `index`).
template<typename X, typename R>
boost::json::value view_reference(Dictionaries::Archive const& archive, void const* repository, std::uint32_t index)
{
    const View<Index<X>, R> view(*static_cast<R const*>(repository), Index<X>(index));
    return archive.dictionaries->to_value(native_type_of<View<Index<X>, R>>(), &view, archive.owner);
}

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
    /// A JSON array, reserved to the list's length, of the reference texts
    /// through `target` of the 32-bit indices stored in `list`, in stored
    /// order; an empty list gives an empty array and touches no table.
    list,
    /// The reference text of the active alternative `alternative` (no_value
    /// for none) of a stored variant, whose index is `index`, through
    /// `alternatives[alternative]`.
    alternative,
    /// A JSON array, reserved to `count`, of the JSON values of the stored
    /// list `elements`' members in stored order, each described by
    /// `element`: a list of variants, or a list of index lists (an array of
    /// arrays, an empty inner list giving [] in its place).
    elements,
};

struct FieldValue;

/// The field of the member `position` of the stored list at `elements`, whose
/// references are into `repository`.
using ElementReader = FieldValue (*)(void const* repository, void const* elements, std::size_t position);

// The small members first, in one word: a description is made on the stack
// at each level of a nested row.
struct FieldValue
{
    FieldKind kind;
    bool flag = false;
    std::uint8_t alternative = 0;
    std::uint32_t index = 0;
    std::string_view text {};
    /// The stored bytes of a list of 32-bit indices.
    std::span<std::byte const> list {};
    void const* repository = nullptr;
    ReferenceWriter target = nullptr;
    std::span<ReferenceWriter const> alternatives {};
    /// The stored list of an `elements` field, its length and its members' reader.
    void const* elements = nullptr;
    std::size_t count = 0;
    ElementReader element = nullptr;
};

/// The list field of the stored index list `indices`, written through `target`.
template<typename List>
FieldValue index_list(const List& indices, void const* repository, ReferenceWriter target)
{
    static_assert(sizeof(*indices.data()) == sizeof(std::uint32_t));
    return { .kind = FieldKind::list, .list = std::as_bytes(std::span(indices.data(), indices.size())), .repository = repository, .target = target };
}

/// Sets the column `name` of the archive's row to the JSON value of `field`.
/// An empty variant, at the top or inside a list, throws
/// `std::runtime_error` "variant::apply: no value"; a failed write (that one
/// or a nested row's) leaves the column unset.
void write_field(Dictionaries::Archive& archive, std::string_view name, FieldValue const& field);

/// The reference text of the planning object `index`, viewed at the first
/// layer from `formalism` outwards that holds it; `std::out_of_range` "Symbol
/// index not found in any repository layer." when none does.
boost::json::value object_reference(Dictionaries::Archive const& archive, void const* formalism, std::uint32_t index);

/// The reference text of a resolved planning object: its row written if it
/// is new.
boost::json::value object_reference(Dictionaries::Archive const& archive, const ObjectView& object);

}
