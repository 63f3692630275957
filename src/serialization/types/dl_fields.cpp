/*
 * Turns an erased field description into the JSON value of one column and puts it in the archive's
 * row. `write_field` passes the description to `json_of`, which converts by kind. References go
 * through the writer pointer that the description carries, and `object_reference` is such a writer
 * for planning objects, ending in the dictionaries' `to_value`.
 */
#include "serialization/types/dl_fields.hpp"

#include "foundation/errors.hpp"
#include "serialization/types/formalism.hpp"

#include <boost/json/array.hpp>

#include <cstring>

namespace zub::serialization::types
{

namespace
{
// A nested value's row is written from within `json_of`, which is inlined
// into the one writer of a column; the two kinds that loop over a list are
// out of line, so that their locals stay out of the frames that each level of
// nesting takes.
[[gnu::always_inline]] inline boost::json::value json_of(Dictionaries::Archive const& archive, FieldValue const& field);

[[gnu::noinline]] boost::json::value json_of_list(Dictionaries::Archive const& archive, FieldValue const& field)
{
    boost::json::array items;
    // The list is raw bytes, so lengths are divided by the index size: 12 bytes reserve 3 entries,
    // read at offsets 0, 4 and 8.
    items.reserve(field.list.size() / sizeof(std::uint32_t));
    for (std::size_t offset = 0; offset < field.list.size(); offset += sizeof(std::uint32_t))
    {
        std::uint32_t index = 0;
        // Copying the bytes out avoids reading them through a `std::uint32_t` pointer, so neither
        // alignment nor aliasing matters.
        std::memcpy(&index, field.list.data() + offset, sizeof(index));
        items.push_back(field.target(archive, field.repository, index));
    }
    return items;
}

[[gnu::noinline]] boost::json::value json_of_elements(Dictionaries::Archive const& archive, FieldValue const& field)
{
    boost::json::array items;
    items.reserve(field.count);
    for (std::size_t position = 0; position < field.count; ++position)
        items.push_back(json_of(archive, field.element(field.repository, field.elements, position)));
    return items;
}

[[gnu::always_inline]] inline boost::json::value json_of(Dictionaries::Archive const& archive, FieldValue const& field)
{
    switch (field.kind)
    {
        case FieldKind::reference:
            return field.target(archive, field.repository, field.index);
        case FieldKind::boolean:
            return field.flag;
        case FieldKind::number:
            return static_cast<std::uint64_t>(field.index);
        case FieldKind::text:
            return boost::json::string(field.text);
        case FieldKind::list:
            return json_of_list(archive, field);
        case FieldKind::alternative:
            // Checked before the table is indexed: with three alternatives, 0 to 2 pass and
            // anything larger, an empty variant's marker included, throws.
            if (field.alternative >= field.alternatives.size())
                throw_variant_empty();
            return field.alternatives[field.alternative](archive, field.repository, field.index);
        case FieldKind::elements:
            return json_of_elements(archive, field);
    }
    return nullptr;
}
}

void write_field(Dictionaries::Archive& archive, std::string_view name, FieldValue const& field)
{
    // Finished before the row is touched: `operator[]` inserts a null for a new key, which a throw
    // during conversion would otherwise leave behind.
    auto value = json_of(archive, field);
    // operator[] keeps the place of a key already written.
    archive.row[name] = std::move(value);
}

boost::json::value object_reference(Dictionaries::Archive const& archive, void const* formalism, std::uint32_t index)
{
    // `formalism` must point to a formalism `Repository`, since the cast restores a type the
    // erased signature dropped.
    const auto* start = static_cast<qel::formalism::Repository const*>(formalism);
    return object_reference(archive, ObjectView(qel::formalism::Repository::find_layer<qel::formalism::ObjectSymbol>(start, index), Index<qel::formalism::ObjectSymbol>(index)));
}

boost::json::value object_reference(Dictionaries::Archive const& archive, const ObjectView& object)
{
    return archive.dictionaries->to_value(native_type_of<ObjectView>(), &object, archive.owner);
}

}
