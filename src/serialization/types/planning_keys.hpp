#pragma once

// The intern keys of the planning formalism's tables beyond the view key of
// symbol views: relation bindings and inline values. Each key holds the
// repository's address and identity number by value (`ViewKey`) and the
// value as at most two words; the hashes are the tables' published formulas
// over those words and the identity number, so a key never reads through the
// address.

#include "foundation/hash.hpp"
#include "serialization/native_type.hpp"

#include <bit>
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

/// The bits that stand for a constant in a key: one word for both zeros and
/// one for every NaN, so that equal keys are equal constants.
constexpr std::uint64_t constant_bits(double constant) noexcept
{
    if (constant == 0.0)
        return 0;
    if (constant != constant)
        return 0x7ff8000000000000u;
    return std::bit_cast<std::uint64_t>(constant);
}

/// The hash of a constant given by its key bits: 0 for the zeros, one value
/// for every NaN, else the bits.
constexpr std::uint64_t constant_hash(std::uint64_t bits) noexcept
{
    if (bits == 0x7ff8000000000000u)
        return 0x9e3779b97f4a7c15u;
    return bits;
}

/// The hash of the variant of an operator value with one 32-bit index per
/// alternative, without a final addition.
constexpr std::uint64_t operator_variant_hash(std::uint64_t alternative, std::uint64_t index) noexcept
{
    if (alternative == 0xFF)
        return 0xFF;
    std::uint64_t seed = alternative;
    hash_combine(seed, index_hash(index));
    return seed;
}

/// Arithmetic-operator data (alternative number, leading byte, variant) as a
/// record of three members, without its final addition.
constexpr std::uint64_t arithmetic_data_seed(std::uint64_t alternative, std::uint64_t leading_byte, std::uint64_t index) noexcept
{
    std::uint64_t seed = 3;
    hash_combine(seed, alternative);
    hash_combine(seed, leading_byte);
    hash_combine(seed, operator_variant_hash(alternative, index));
    return seed;
}

/// Operator data with a leading byte (leading byte, variant) as a record of
/// two members, without its final addition.
constexpr std::uint64_t leading_byte_data_seed(std::uint64_t alternative, std::uint64_t leading_byte, std::uint64_t index) noexcept
{
    std::uint64_t seed = 2;
    hash_combine(seed, leading_byte);
    hash_combine(seed, operator_variant_hash(alternative, index));
    return seed;
}

/// The view of a data record with the given seed and the identity.
constexpr std::uint64_t data_view_hash(std::uint64_t data_seed, std::uint64_t identity) noexcept
{
    std::uint64_t seed = 2;
    hash_combine(seed, data_seed + hash_golden_ratio);
    hash_combine(seed, identity);
    return seed + hash_golden_ratio;
}

/// Operator-value keys: `index` holds the operator alternative number (low
/// byte) and the leading byte (second byte), `value` the alternative's index.
constexpr std::uint64_t arithmetic_key_hash(const ViewKey& key) noexcept
{
    return data_view_hash(arithmetic_data_seed(key.index & 0xFF, (key.index >> 8) & 0xFF, key.value), key.identity);
}

constexpr std::uint64_t leading_byte_key_hash(const ViewKey& key) noexcept
{
    return data_view_hash(leading_byte_data_seed(key.index & 0xFF, (key.index >> 8) & 0xFF, key.value), key.identity);
}

/// Function-expression keys: `index` holds the alternative number (low
/// byte) and, for an arithmetic operator, its alternative number and leading
/// byte (second and third byte); `value` the constant's key bits or the index.
constexpr std::uint64_t expression_key_hash(const ViewKey& key) noexcept
{
    const std::uint64_t alternative = key.index & 0xFF;
    std::uint64_t value_hash = index_hash(key.value);
    if (alternative == 0)
        value_hash = constant_hash(key.value);
    else if (alternative == 1)
        value_hash = arithmetic_data_seed((key.index >> 8) & 0xFF, (key.index >> 16) & 0xFF, key.value) + hash_golden_ratio;
    return variant_view_hash(alternative, value_hash, key.identity);
}

}
