#pragma once

// The intern keys of the planning formalism's tables beyond the view key of
// symbol views: relation bindings and inline values. Each key holds the
// repository's address and identity number by value (`ViewKey`) and the
// value as at most two words; the hashes are the tables' published formulas
// over those words and the identity number, so a key never reads through the
// address.

#include "foundation/hash.hpp"
#include "serialization/native_type.hpp"

#include <cstdint>

namespace zub::serialization::types
{

/// The hash of a record of one unsigned member: an index.
constexpr std::uint64_t index_hash(std::uint64_t value) noexcept
{
    std::uint64_t seed = 1;
    hash_combine(seed, value);
    return seed + hash_golden_ratio;
}

/// Folds into `seed` a pair of 32-bit halves (low half first, each hashed as
/// an index, the pair as a record of two members) and then `word` as itself:
/// the member fold of relation-binding keys, which FDR-fact keys share.
constexpr void fold_halves_and_word(std::uint64_t& seed, std::uint64_t halves, std::uint64_t word) noexcept
{
    std::uint64_t pair = 2;
    hash_combine(pair, index_hash(halves & 0xFFFFFFFFu));
    hash_combine(pair, index_hash(halves >> 32));
    hash_combine(seed, pair + hash_golden_ratio);
    hash_combine(seed, word);
}

/// Relation-binding views: `index` is the 64-bit binding index.
constexpr std::uint64_t binding_key_hash(const ViewKey& key) noexcept
{
    std::uint64_t seed = 2;
    fold_halves_and_word(seed, key.index, key.identity);
    return seed + hash_golden_ratio;
}

/// The hash of a view of an inline value whose only member is a stored
/// variant, given the variant's alternative number (0xFF: empty) and the hash
/// of its active value.
constexpr std::uint64_t variant_view_hash(std::uint64_t alternative, std::uint64_t alternative_hash, std::uint64_t identity) noexcept
{
    std::uint64_t variant = alternative;
    if (alternative != 0xFF)
        hash_combine(variant, alternative_hash);
    std::uint64_t seed = 2;
    hash_combine(seed, index_hash(variant));
    hash_combine(seed, identity);
    return seed + hash_golden_ratio;
}

/// Term views: `index` is the alternative number, `value` the 32-bit object
/// index or variable number (both hash as an index).
constexpr std::uint64_t term_key_hash(const ViewKey& key) noexcept { return variant_view_hash(key.index, index_hash(key.value), key.identity); }

}
