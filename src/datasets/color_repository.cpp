/*
 * Interns initial colours in two steps: a record first gets an index in its own table, then the
 * pair of tag and index is interned in the colour table, whose index is the colour.
 */
#include "datasets/color_repository.hpp"

#include <array>
#include <utility>

namespace talvo::datasets
{

// Each table fixes its first index from the parent's size at this moment: over a root parent
// holding 10 colours, numbering starts at 10. The parent is held by plain pointer and must outlive
// this repository.
ColorRepository::ColorRepository(std::shared_ptr<qel::formalism::Repository> symbols, std::uint64_t identity, const ColorRepository* parent) :
    m_atom_records(parent ? &parent->m_atom_records : nullptr),
    m_object_records(parent ? &parent->m_object_records : nullptr),
    m_colors(parent ? &parent->m_colors : nullptr),
    m_parent(parent),
    m_root(parent ? parent->m_root : this),
    m_symbols(std::move(symbols)),
    m_identity(identity)
{
}

std::uint32_t ColorRepository::get_or_create_atom_color(const AtomColorRecord& record)
{
    // The tag keeps the two record tables apart: atom record 3 gives (0xFFFFFFFE, 3), object
    // record 3 gives (0xFFFFFFFF, 3), hence different colours.
    const std::array<std::uint32_t, 2> signature { atom_record_tag, m_atom_records.get_or_create(record) };
    return m_colors.get_or_create(signature);
}

std::uint32_t ColorRepository::get_or_create_object_color(const ObjectColorRecord& record)
{
    const std::array<std::uint32_t, 2> signature { object_record_tag, m_object_records.get_or_create(record) };
    return m_colors.get_or_create(signature);
}

}
