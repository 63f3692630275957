#pragma once

// Conditions and effects over the words of a state's atom sets: each a few
// word operations instead of one bit test per atom.

#include <algorithm>
#include <cstdint>
#include <span>
#include <utility>
#include <vector>

namespace qel::core
{
/// Holds where the bits of `mask` in word `word` equal those of `value`.
struct WordTest
{
    std::uint64_t mask;
    std::uint64_t value;
    std::uint32_t word;
};

/// The bits of `mask` in word `word`, to clear or to set.
struct WordMask
{
    std::uint64_t mask;
    std::uint32_t word;
};

/// A condition's tests in a list of `WordTest`s: those of the fluent words
/// at `first`, then those of the derived words, one test per word.
struct FlatCondition
{
    std::uint32_t first = 0;
    std::uint32_t num_fluent = 0;
    std::uint32_t num_derived = 0;

    bool empty() const { return num_fluent == 0 && num_derived == 0; }
};

/// An atom and whether the condition wants it true.
using AtomLiteral = std::pair<std::uint32_t, bool>;

/// Appends one test per word of the literals (any order; repeats allowed;
/// an atom wanted both true and false makes a test that always fails);
/// returns the number appended.
std::uint32_t append_tests(std::vector<WordTest>& tests, std::vector<AtomLiteral>& literals);

/// Appends one mask per word of the atoms (any order; repeats allowed);
/// returns the number appended.
std::uint32_t append_masks(std::vector<WordMask>& masks, std::vector<std::uint32_t>& atoms);

/// The words past every word that the tests or masks name.
template<typename Entry>
std::uint32_t num_words_named(std::span<const Entry> entries)
{
    std::uint32_t result = 0;
    for (const auto& entry : entries)
        result = std::max(result, entry.word + 1);
    return result;
}

inline bool passes(const WordTest* test, std::uint32_t count, const std::uint64_t* words)
{
    for (const auto* end = test + count; test != end; ++test)
        if ((words[test->word] & test->mask) != test->value)
            return false;
    return true;
}

/// Whether the condition holds where `fluent` and `derived` hold every word its tests name.
inline bool holds(const FlatCondition& condition, const std::vector<WordTest>& tests, const std::uint64_t* fluent, const std::uint64_t* derived)
{
    const auto* first = tests.data() + condition.first;
    return passes(first, condition.num_fluent, fluent) && passes(first + condition.num_fluent, condition.num_derived, derived);
}

inline void clear_masks(const WordMask* mask, std::uint32_t count, std::uint64_t* words)
{
    for (const auto* end = mask + count; mask != end; ++mask)
        words[mask->word] &= ~mask->mask;
}

inline void set_masks(const WordMask* mask, std::uint32_t count, std::uint64_t* words)
{
    for (const auto* end = mask + count; mask != end; ++mask)
        words[mask->word] |= mask->mask;
}
}
