#pragma once

#include "foundation/hash.hpp"
#include "foundation/segmented_buffer.hpp"

#include <algorithm>
#include <cstdint>
#include <span>

namespace talvo::datasets
{

/// A colour's signature, stored once in its table: the words of a colour
/// that was refined from others, or the table and record of an initial colour.
struct ColorSignatureRecord
{
    const std::uint32_t* words = nullptr;
    std::uint64_t size = 0;

    std::span<const std::uint32_t> span() const noexcept { return { words, size }; }
};

/// Signatures of any length, copied 8-byte aligned into an arena of chunks
/// that never move while the table lives, so records can point into them.
struct ColorSignatureLayout
{
    using Record = ColorSignatureRecord;
    using Key = std::span<const std::uint32_t>;

    static constexpr std::uint64_t alignment = 8;

    static std::uint64_t hash(Key key) noexcept { return zub::hash_words(key); }
    static std::uint64_t hash(const Record& record) noexcept { return zub::hash_words(record.span()); }
    static bool equal(Key key, const Record& record) noexcept { return std::ranges::equal(key, record.span()); }

    /// Signatures are never empty: a refined one starts with the previous colour.
    Record store(Key key) { return Record { static_cast<const std::uint32_t*>(arena.write(key.data(), key.size_bytes(), alignment)), key.size() }; }

    /// Chunks stay allocated for reuse.
    void clear() noexcept { arena.reset(); }

    zub::SegmentedBuffer arena;
};

}
