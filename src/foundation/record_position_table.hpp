#pragma once

#include "foundation/hash.hpp"

#include <boost/unordered/unordered_flat_set.hpp>

#include <cstddef>
#include <cstdint>

namespace zub
{

/// The table of an interning store: the positions of its stored records,
/// hashed and compared through the records themselves, so that a probe record
/// is looked up without copying a key. `Owner::record_at(position)` reads a
/// stored record.
template<typename Record, typename Owner>
struct RecordPositionHash
{
    using is_transparent = void;
    const Owner* owner;
    std::size_t operator()(std::uint32_t position) const noexcept { return Hash<Record> {}(owner->record_at(position)); }
    std::size_t operator()(const Record& record) const noexcept { return Hash<Record> {}(record); }
};

template<typename Record, typename Owner>
struct RecordPositionEqual
{
    using is_transparent = void;
    const Owner* owner;
    bool operator()(std::uint32_t lhs, std::uint32_t rhs) const noexcept { return lhs == rhs; }
    bool operator()(const Record& probe, std::uint32_t position) const { return EqualTo<Record> {}(probe, owner->record_at(position)); }
    bool operator()(std::uint32_t position, const Record& probe) const { return EqualTo<Record> {}(probe, owner->record_at(position)); }
};

template<typename Record, typename Owner>
using RecordPositionTable = boost::unordered_flat_set<std::uint32_t, RecordPositionHash<Record, Owner>, RecordPositionEqual<Record, Owner>>;

}
