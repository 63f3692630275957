/*
 * Computes a 128-bit hash of a byte range and takes its first word as the hash of a text. Whole
 * 16-byte blocks are mixed into two running words, then the up to 15 bytes left over, then the
 * length, and a final scramble spreads each bit. Unsigned arithmetic wraps modulo 2^64 throughout,
 * which the algorithm relies on.
 */
#pragma once

#include <array>
#include <cstdint>
#include <cstring>
#include <string_view>

namespace zub
{

namespace murmur_detail
{
// `r` must lie between 1 and 63: a zero would shift right by the full 64 bits, which is undefined.
inline constexpr std::uint64_t rotl64(std::uint64_t x, int r) noexcept { return (x << r) | (x >> (64 - r)); }

// Each step can be undone (a xor with the word's own shift, a product with an odd number), so
// different inputs never collide here; zero stays zero.
inline constexpr std::uint64_t fmix64(std::uint64_t k) noexcept
{
    k ^= k >> 33;
    k *= 0xff51afd7ed558ccdULL;
    k ^= k >> 33;
    k *= 0xc4ceb9fe1a85ec53ULL;
    k ^= k >> 33;
    return k;
}

inline std::uint64_t load64(const unsigned char* bytes) noexcept
{
    // Copying the bytes allows a block at any address, where a cast pointer would need an aligned
    // one.
    std::uint64_t word;
    std::memcpy(&word, bytes, sizeof(word));
    return word;
}
}

/// MurmurHash3_x64_128 as published (little-endian block reads). The length
/// is taken as a signed 32-bit count, as in the reference implementation.
inline std::array<std::uint64_t, 2> murmur3_x64_128(const void* key, std::int32_t length, std::uint32_t seed) noexcept
{
    using namespace murmur_detail;
    const auto* data = static_cast<const unsigned char*>(key);
    const std::int32_t block_count = length / 16;

    std::uint64_t h1 = seed;
    std::uint64_t h2 = seed;
    constexpr std::uint64_t c1 = 0x87c37b91114253d5ULL;
    constexpr std::uint64_t c2 = 0x4cf5ad432745937fULL;

    for (std::int32_t i = 0; i < block_count; ++i)
    {
        std::uint64_t k1 = load64(data + i * 16);
        std::uint64_t k2 = load64(data + i * 16 + 8);

        k1 *= c1;
        k1 = rotl64(k1, 31);
        k1 *= c2;
        h1 ^= k1;
        h1 = rotl64(h1, 27);
        h1 += h2;
        h1 = h1 * 5 + 0x52dce729;

        k2 *= c2;
        k2 = rotl64(k2, 33);
        k2 *= c1;
        h2 ^= k2;
        h2 = rotl64(h2, 31);
        h2 += h1;
        h2 = h2 * 5 + 0x38495ab5;
    }

    // A length of 35 gives two blocks, so the tail starts at byte 32 and holds 3 bytes.
    const unsigned char* tail = data + block_count * 16;
    std::uint64_t k1 = 0;
    std::uint64_t k2 = 0;
    // Entry is at the highest leftover byte and falls through to the lowest: with 3 bytes left,
    // cases 3, 2 and 1 build `k1` from tail[2], tail[1] and tail[0]. From 9 bytes on, `k2` is
    // mixed in before `k1` is begun.
    switch (length & 15)
    {
        case 15: k2 ^= std::uint64_t(tail[14]) << 48; [[fallthrough]];
        case 14: k2 ^= std::uint64_t(tail[13]) << 40; [[fallthrough]];
        case 13: k2 ^= std::uint64_t(tail[12]) << 32; [[fallthrough]];
        case 12: k2 ^= std::uint64_t(tail[11]) << 24; [[fallthrough]];
        case 11: k2 ^= std::uint64_t(tail[10]) << 16; [[fallthrough]];
        case 10: k2 ^= std::uint64_t(tail[9]) << 8; [[fallthrough]];
        case 9:
            k2 ^= std::uint64_t(tail[8]);
            k2 *= c2;
            k2 = rotl64(k2, 33);
            k2 *= c1;
            h2 ^= k2;
            [[fallthrough]];
        case 8: k1 ^= std::uint64_t(tail[7]) << 56; [[fallthrough]];
        case 7: k1 ^= std::uint64_t(tail[6]) << 48; [[fallthrough]];
        case 6: k1 ^= std::uint64_t(tail[5]) << 40; [[fallthrough]];
        case 5: k1 ^= std::uint64_t(tail[4]) << 32; [[fallthrough]];
        case 4: k1 ^= std::uint64_t(tail[3]) << 24; [[fallthrough]];
        case 3: k1 ^= std::uint64_t(tail[2]) << 16; [[fallthrough]];
        case 2: k1 ^= std::uint64_t(tail[1]) << 8; [[fallthrough]];
        case 1:
            k1 ^= std::uint64_t(tail[0]);
            k1 *= c1;
            k1 = rotl64(k1, 31);
            k1 *= c2;
            h1 ^= k1;
            break;
        default: break;
    }

    // A trailing zero byte leaves the tail word unchanged, so only the length tells "a" from "a"
    // followed by a NUL.
    const auto unsigned_length = static_cast<std::uint64_t>(static_cast<std::int64_t>(length));
    h1 ^= unsigned_length;
    h2 ^= unsigned_length;
    h1 += h2;
    h2 += h1;
    h1 = fmix64(h1);
    h2 = fmix64(h2);
    h1 += h2;
    h2 += h1;
    return { h1, h2 };
}

/// The hash of a text everywhere in the library: the low word of
/// MurmurHash3_x64_128 with seed 0.
inline std::uint64_t hash_text(std::string_view text) noexcept
{
    return murmur3_x64_128(text.data(), static_cast<std::int32_t>(text.size()), 0)[0];
}

}
