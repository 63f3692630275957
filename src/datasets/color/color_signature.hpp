#pragma once

#include "datasets/color/chunked_arena.hpp"
#include "foundation/hash.hpp"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <span>
#include <vector>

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

/// Signatures of any length: short ones are copied into a chunked arena,
/// longer ones each into a buffer of their own in the auxiliary list. Both
/// keep their memory in place while the table lives, so records can point
/// into them.
struct ColorSignatureLayout
{
    using Record = ColorSignatureRecord;
    using Key = std::span<const std::uint32_t>;

    static std::uint64_t hash(Key key) noexcept { return zub::hash_words(key); }
    static std::uint64_t hash(const Record& record) noexcept { return zub::hash_words(record.span()); }
    static bool equal(Key key, const Record& record) noexcept { return std::ranges::equal(key, record.span()); }

    Record store(Key key)
    {
        const auto bytes = key.size_bytes();
        auto* words = reinterpret_cast<std::uint32_t*>(arena.allocate(bytes));
        if (!words)
        {
            oversized.push_back(std::make_unique_for_overwrite<std::uint32_t[]>(key.size()));
            words = oversized.back().get();
        }
        if (bytes != 0)
        {
            std::memcpy(words, key.data(), bytes);
        }
        return Record { words, key.size() };
    }

    void clear() noexcept
    {
        arena.clear();
        oversized.clear();
    }

    ChunkedArena arena;
    std::vector<std::unique_ptr<std::uint32_t[]>> oversized;
};

}
