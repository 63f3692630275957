#pragma once

#include "foundation/hash.hpp"
#include "foundation/record_image.hpp"

#include <boost/unordered/unordered_flat_set.hpp>

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace zub
{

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

/// The position table of records of any type, hashed and compared through a
/// `RecordPositionRule` over `Hash<Record>` and `EqualTo<Record>`; probes are
/// `RecordProbe`s.
using ErasedPositionTable = boost::unordered_flat_set<std::uint32_t, ErasedPositionHash, ErasedPositionEqual>;

/// What a type-erased record store needs of its record type, so that the
/// store's code is compiled once for all record types: the table rule, how to
/// write a record's own index, and how to copy it (by its bytes, `size` of
/// them, or as an image where `image` is given).
struct StoredRecordRule
{
    const RecordPositionRule* table;
    void (*set_index)(void* record, std::uint32_t index) noexcept;
    /// The record's position-independent image, built in `scratch`; null for
    /// records stored by their bytes.
    std::span<const std::byte> (*image)(const void* record, std::vector<std::byte>& scratch);
    std::size_t size;
    std::size_t alignment;
};

/// The functions of an erased store `Owner` over records of type `Record`:
/// `Owner::record_address(position)` gives the address of a stored record.
template<typename Record, typename Owner>
struct StoredRecordRules
{
    // Out of line so that the record's hash is generated once, not again in
    // `hash_position`.
    [[gnu::noinline]] static std::size_t hash_record(const void* record) noexcept { return Hash<Record> {}(*static_cast<const Record*>(record)); }
    static std::size_t hash_position(const void* owner, std::uint32_t position) noexcept
    {
        return hash_record(static_cast<const Owner*>(owner)->record_address(position));
    }
    static bool equals_position(const void* owner, const void* record, std::uint32_t position)
    {
        return EqualTo<Record> {}(*static_cast<const Record*>(record), *static_cast<const Record*>(static_cast<const Owner*>(owner)->record_address(position)));
    }
    static void set_index(void* record, std::uint32_t index) noexcept { static_cast<Record*>(record)->index = decltype(Record::index)(index); }
    static std::span<const std::byte> image(const void* record, std::vector<std::byte>& scratch)
    {
        return make_record_image(*static_cast<const Record*>(record), scratch);
    }

    using ImageFunction = std::span<const std::byte> (*)(const void*, std::vector<std::byte>&);
    static constexpr ImageFunction image_function()
    {
        if constexpr (is_flat_record_v<Record>)
        {
            return nullptr;
        }
        else
        {
            return &image;
        }
    }

    static constexpr RecordPositionRule table { &hash_record, &hash_position, &equals_position };
    static constexpr StoredRecordRule rule { &table, &set_index, image_function(), sizeof(Record), alignof(Record) };
};

}
