#pragma once

#include <cstdint>
#include <utility>

namespace zub
{

/// Interning step shared by the position tables: answers the position of the
/// stored value equal to `probe`, or stores a new one through `construct`
/// (which returns its position) and enters it. The table makes room before
/// anything is stored, so a throwing `construct` leaves the table as it was.
template<typename Table, typename Probe, typename Construct>
std::pair<std::uint32_t, bool> find_or_insert_position(Table& table, const Probe& probe, Construct&& construct)
{
    if (const auto it = table.find(probe); it != table.end())
    {
        return { *it, false };
    }
    table.reserve(table.size() + 1);
    const std::uint32_t position = construct();
    table.insert(position);
    return { position, true };
}

}
