/*
 * Writes denotations as table columns: concepts and roles as references to the objects in their
 * bit sets, booleans and numericals as plain values. Both set writers take the same path: they
 * fetch the packed words from the view's repository, decode them to indices, resolve the indices
 * to objects and only then make references. The column is assigned last, so a throw on the way
 * leaves it unset. The column arrays tie these writers to the table types that `denotation_types`
 * lists.
 */
#include "serialization/types/denotations.hpp"

#include "kr/dl/semantics/denotation_views.hpp"
#include "serialization/types/dl_fields.hpp"
#include "serialization/types/groups.hpp"

#include <boost/json/array.hpp>

#include <algorithm>
#include <bit>
#include <cstdint>
#include <span>
#include <utility>
#include <vector>

namespace zub::serialization::types
{

namespace
{
namespace dl = talvo::kr::dl;
using dl::semantics::words_per_row;

/// Appends the positions below `bits` of the set bits of `words`, ascending:
/// zero words are skipped whole, a word's lowest set bit taken directly.
void append_members(std::span<const std::uint32_t> words, std::uint64_t bits, std::vector<std::uint32_t>& members)
{
    // With `bits` 40 and the words 5 and 0x102, the first word gives 0 and 2, the second gives 33
    // and then 40, which is out of range and ends the scan.
    for (std::uint64_t position = 0; position < words.size(); ++position)
    {
        // `word & (word - 1)` clears the lowest set bit, so 5 goes to 4 and then to 0: one turn
        // per member.
        for (std::uint32_t word = words[position]; word != 0; word &= word - 1)
        {
            const std::uint64_t member = position * 32 + static_cast<std::uint64_t>(std::countr_zero(word));
            // Positions only grow, so the first one out of range ends the whole scan, not just
            // this word.
            if (member >= bits)
                return;
            members.push_back(static_cast<std::uint32_t>(member));
        }
    }
}

/// The member objects of a concept denotation in ascending index, every one
/// resolved (`resolve_member`) before the first is written.
void write_concept_values(Dictionaries::Archive& archive, std::string_view name, void const* value)
{
    const auto& view = *static_cast<DenotationView<dl::ConceptTag> const*>(value);
    const auto& record = view.get_data();
    const auto words = view.repository->get_words(record.words);
    std::vector<std::uint32_t> indices;
    // `first` must not be asked for more words than the span has; where fewer are stored, the
    // absent ones add no members.
    append_members(words.first(std::min<std::uint64_t>(words.size(), words_per_row(record.size))), record.size, indices);
    std::vector<ObjectView> objects;
    objects.reserve(indices.size());
    for (const auto index : indices)
        objects.push_back(dl::semantics::resolve_member(*view.repository, index));

    boost::json::array values;
    values.reserve(objects.size());
    for (const auto& object : objects)
        values.push_back(object_reference(archive, object));
    // Assigned even when the set is empty, so the column is then an empty array and not absent.
    archive.row[name] = std::move(values);
}

/// The object pairs of a role denotation, by first then second object, every
/// one resolved (`resolve_member`) before the first is written.
void write_role_values(Dictionaries::Archive& archive, std::string_view name, void const* value)
{
    const auto& view = *static_cast<DenotationView<dl::RoleTag> const*>(value);
    const auto& record = view.get_data();
    const auto words = view.repository->get_words(record.words);
    const std::uint64_t row_words = words_per_row(record.size);
    std::vector<std::pair<ObjectView, ObjectView>> pairs;
    std::vector<std::uint32_t> columns;
    // The words form a matrix with one row per first object, each starting on a word boundary.
    // With two words per row, row 3 covers words 6 and 7 and is read only if at least 8 are
    // stored; the loop stops at the first incomplete row.
    for (std::uint64_t row = 0; row < record.size && (row + 1) * row_words <= words.size(); ++row)
    {
        // `append_members` only appends, so without this the columns of earlier rows would be
        // paired with this one too.
        columns.clear();
        append_members(words.subspan(row * row_words, row_words), record.size, columns);
        for (const auto column : columns)
            pairs.emplace_back(dl::semantics::resolve_member(*view.repository, row), dl::semantics::resolve_member(*view.repository, column));
    }

    boost::json::array values;
    values.reserve(pairs.size());
    for (const auto& [first, second] : pairs)
    {
        boost::json::array pair;
        pair.reserve(2);
        // Separate statements fix the order: the first object's reference is made before the
        // second's.
        pair.push_back(object_reference(archive, first));
        pair.push_back(object_reference(archive, second));
        values.push_back(std::move(pair));
    }
    archive.row[name] = std::move(values);
}

// The plain `auto` return type yields a copy of the stored value, not a reference into the
// repository's record.
template<typename C>
auto denotation_value(const DenotationView<C>& view)
{
    return view.get_data().value;
}

// The name given here is what a table's field selection is matched against, and it comes back to
// the writer as the key to store under.
constexpr Column concept_columns[] = { { "values", &write_concept_values } };
constexpr Column role_columns[] = { { "values", &write_role_values } };
constexpr Column boolean_columns[] = { column<DenotationView<dl::BooleanTag>, &denotation_value<dl::BooleanTag>>("value") };
constexpr Column numerical_columns[] = { column<DenotationView<dl::NumericalTag>, &denotation_value<dl::NumericalTag>>("value") };
}

// `constinit` has these ready before any dynamic initialization, so start-up code in other
// translation units can use them.
constinit NativeType const concept_denotation = table_type<DenotationView<dl::ConceptTag>>(concept_columns);
constinit NativeType const role_denotation = table_type<DenotationView<dl::RoleTag>>(role_columns);
constinit NativeType const boolean_denotation = table_type<DenotationView<dl::BooleanTag>>(boolean_columns);
constinit NativeType const numerical_denotation = table_type<DenotationView<dl::NumericalTag>>(numerical_columns);

std::span<NativeType const* const> denotation_types()
{
    // Static, because the returned span only points at the array.
    static constexpr NativeType const* members[] = { &concept_denotation, &role_denotation, &boolean_denotation, &numerical_denotation };
    return members;
}

}
