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

/// A record looked up in an erased position table by address, without a copy.
struct RecordProbe
{
    const void* record;
};

/// What an erased position table needs of its owner's records, as plain
/// functions: one table type serves every record type, so that its code is
/// compiled once per unit instead of once per record type.
struct RecordPositionRule
{
    std::size_t (*hash_record)(const void* record) noexcept;
    std::size_t (*hash_position)(const void* owner, std::uint32_t position) noexcept;
    bool (*equals_position)(const void* owner, const void* record, std::uint32_t position);
};

struct ErasedPositionHash
{
    using is_transparent = void;
    const void* owner;
    const RecordPositionRule* rule;
    std::size_t operator()(std::uint32_t position) const noexcept { return rule->hash_position(owner, position); }
    std::size_t operator()(RecordProbe probe) const noexcept { return rule->hash_record(probe.record); }
};

struct ErasedPositionEqual
{
    using is_transparent = void;
    const void* owner;
    const RecordPositionRule* rule;
    bool operator()(std::uint32_t lhs, std::uint32_t rhs) const noexcept { return lhs == rhs; }
    bool operator()(RecordProbe probe, std::uint32_t position) const { return rule->equals_position(owner, probe.record, position); }
    bool operator()(std::uint32_t position, RecordProbe probe) const { return rule->equals_position(owner, probe.record, position); }
};

/// The position table of records of any type, hashed and compared through
/// the functions of `RecordPositionRules<Record, Owner>`; probes are
/// `RecordProbe`s. It hashes and compares exactly as `RecordPositionTable`.
using ErasedPositionTable = boost::unordered_flat_set<std::uint32_t, ErasedPositionHash, ErasedPositionEqual>;

/// The functions of an erased position table over `Owner`'s records of type
/// `Record`; `Owner::record_at(position)` reads a stored record.
template<typename Record, typename Owner>
struct RecordPositionRules
{
    static std::size_t hash_record(const void* record) noexcept { return Hash<Record> {}(*static_cast<const Record*>(record)); }
    static std::size_t hash_position(const void* owner, std::uint32_t position) noexcept
    {
        return Hash<Record> {}(static_cast<const Owner*>(owner)->record_at(position));
    }
    static bool equals_position(const void* owner, const void* record, std::uint32_t position)
    {
        return EqualTo<Record> {}(*static_cast<const Record*>(record), static_cast<const Owner*>(owner)->record_at(position));
    }
    static constexpr RecordPositionRule rule { &hash_record, &hash_position, &equals_position };

    /// An empty table over `owner`'s records.
    static ErasedPositionTable make_table(const Owner* owner)
    {
        return ErasedPositionTable(0, ErasedPositionHash { owner, &rule }, ErasedPositionEqual { owner, &rule });
    }
};

}
