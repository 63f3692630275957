#pragma once

// Word-level shapes of concept and role denotations, shared by the working
// values of every family's evaluation and by the interned denotations: a
// concept is one `BitsetSpan` of n bits, a role n rows of n bits, row-major.

#include "foundation/bitset_span.hpp"
#include "kr/dl/semantics/denotations.hpp"

#include <bit>
#include <cstddef>
#include <cstdint>
#include <ranges>
#include <span>
#include <type_traits>

namespace talvo::kr::dl::semantics
{

/// The n rows of a role over n objects, each `words_per_row(n)` words.
/// `Word` is `std::uint32_t` for writable rows, `const std::uint32_t` for
/// read-only ones. Rows are not bounds-checked.
template<typename Word>
class BasicRoleRows
{
public:
    BasicRoleRows(Word* words, std::uint64_t object_count) noexcept : m_words(words), m_object_count(object_count), m_row_words(words_per_row(object_count)) {}
    template<typename Other>
        requires(std::is_const_v<Word> && !std::is_const_v<Other>)
    BasicRoleRows(BasicRoleRows<Other> other) noexcept : BasicRoleRows(other.data(), other.size())
    {
    }

    /// n: the number of rows and the number of bits per row.
    std::uint64_t size() const noexcept { return m_object_count; }
    std::uint64_t row_words() const noexcept { return m_row_words; }
    Word* data() const noexcept { return m_words; }
    std::uint64_t word_count() const noexcept { return m_object_count * m_row_words; }

    zub::BasicBitsetSpan<Word> row(std::uint64_t row) const noexcept { return { m_words + row * m_row_words, m_object_count }; }
    /// All rows as one bit set of whole words, for the word-wise operations
    /// that keep every row's bits at n and above clear by themselves (and,
    /// or, assignment); the size check then compares the object counts.
    zub::BasicBitsetSpan<Word> flat() const noexcept { return { m_words, word_count() * 32 }; }
    bool test(std::uint64_t row, std::uint64_t column) const noexcept { return this->row(row).test(column); }

private:
    Word* m_words;
    std::uint64_t m_object_count;
    std::uint64_t m_row_words;
};

using RoleRows = BasicRoleRows<std::uint32_t>;
using ConstRoleRows = BasicRoleRows<const std::uint32_t>;

/// The words of a bit set (ceil(size/32) of them).
template<typename Word>
std::span<const std::uint32_t> words_of(zub::BasicBitsetSpan<Word> bits) noexcept
{
    return { bits.data(), bits.word_count() };
}

/// The words of all rows of a role, row-major.
template<typename Word>
std::span<const std::uint32_t> words_of(BasicRoleRows<Word> rows) noexcept
{
    return { rows.data(), rows.word_count() };
}

/// Whether two bit sets have the same size and the same bits.
template<typename Left, typename Right>
bool same_bits(zub::BasicBitsetSpan<Left> lhs, zub::BasicBitsetSpan<Right> rhs) noexcept
{
    if (lhs.size() != rhs.size())
    {
        return false;
    }
    for (std::uint64_t i = 0, words = lhs.word_count(); i < words; ++i)
    {
        if (lhs.data()[i] != rhs.data()[i])
        {
            return false;
        }
    }
    return true;
}

/// Writes `operation(l, r)` of the words l of `lhs` and r of `rhs` into the
/// words of `target`, in one pass; `operation` keeps bits that are clear in
/// both clear (and, or), so the bits at and above the size stay clear. Both
/// operands must have the target's size: std::invalid_argument "BitsetSpan
/// operands must have the same size." otherwise, before anything is written.
template<typename Left, typename Right, typename Operation>
void combine_into(zub::BitsetSpan target, zub::BasicBitsetSpan<Left> lhs, zub::BasicBitsetSpan<Right> rhs, Operation&& operation)
{
    if (lhs.size() != target.size() || rhs.size() != target.size())
    {
        zub::throw_bitset_size_mismatch();
    }
    std::uint32_t* out = target.data();
    const std::uint32_t* left = lhs.data();
    const std::uint32_t* right = rhs.data();
    for (std::uint64_t k = 0, words = target.word_count(); k < words; ++k)
    {
        out[k] = operation(left[k], right[k]);
    }
}

/// Writes the bits below the size that `source` lacks into `target`, in one
/// pass (the last word masked). `source` must have the target's size:
/// std::invalid_argument "BitsetSpan operands must have the same size."
/// otherwise, before anything is written.
template<typename Word>
void complement_into(zub::BitsetSpan target, zub::BasicBitsetSpan<Word> source)
{
    if (source.size() != target.size())
    {
        zub::throw_bitset_size_mismatch();
    }
    const auto words = target.word_count();
    if (words == 0)
    {
        return;
    }
    std::uint32_t* out = target.data();
    const std::uint32_t* in = source.data();
    for (std::uint64_t k = 0; k < words; ++k)
    {
        out[k] = ~in[k];
    }
    const auto tail = target.size() % 32;
    out[words - 1] &= tail == 0 ? 0xFFFFFFFFU : (std::uint32_t { 1 } << tail) - 1;
}

/// Sets exactly the bits a below the size for which `holds(a)` is true,
/// clearing the others; `holds` is asked in ascending order.
template<typename Holds>
void set_where(zub::BitsetSpan bits, Holds&& holds)
{
    const auto size = bits.size();
    for (std::uint64_t k = 0, words = bits.word_count(); k < words; ++k)
    {
        std::uint32_t word = 0;
        for (std::uint64_t bit = 0; bit < 32 && k * 32 + bit < size; ++bit)
        {
            if (holds(k * 32 + bit))
            {
                word |= std::uint32_t { 1 } << bit;
            }
        }
        bits.data()[k] = word;
    }
}

/// Sets every bit below the size (the last word masked); nothing for size 0.
inline void fill(zub::BitsetSpan bits) noexcept
{
    for (std::uint64_t i = 0, words = bits.word_count(); i < words; ++i)
    {
        bits.data()[i] = 0;
    }
    bits.flip();
}

/// Sets bit `bit` when it lies below the size; a bit at or above it names no
/// object of the denotation and is ignored.
inline void set_if_below_size(zub::BitsetSpan bits, std::uint64_t bit) noexcept
{
    if (bit < bits.size())
    {
        bits.data()[bit / 32] |= std::uint32_t { 1 } << (bit % 32);
    }
}

/// Sets bits of words one by one, or-ing the bits of consecutive calls that
/// fall into one word in a register and writing that word once the bits move
/// to another word (and at `flush`): bits set in ascending order write each
/// word once, not once per bit, and never wait for the word's last write.
/// Until `flush` the words may lack bits set through the accumulator, so
/// nothing else may read or write them in between.
class WordAccumulator
{
public:
    explicit WordAccumulator(std::uint32_t* words) noexcept : m_words(words) {}

    /// Sets bit `bit` (below 32) of word `word`.
    [[gnu::always_inline]] void set(std::uint64_t word, std::uint32_t bit) noexcept
    {
        if (word != m_word)
        {
            flush();
            m_word = word;
        }
        m_pending |= std::uint32_t { 1 } << bit;
    }

    /// Writes the bits not yet written.
    void flush() noexcept
    {
        if (m_pending != 0)
        {
            m_words[m_word] |= m_pending;
            m_pending = 0;
        }
    }

private:
    std::uint32_t* m_words;
    std::uint64_t m_word = 0;
    std::uint32_t m_pending = 0;
};

/// The words that `any_set` ors together before it tests them: 128 bytes,
/// loaded and or-ed in vector registers, one branch for them all.
inline constexpr std::size_t any_set_block = 32;

/// Whether any of the words has a bit set. The words are tested a block of
/// `any_set_block` at a time, the last block possibly shorter, and the scan
/// stops after the first block with a set bit: a role's n x ceil(n/32) words,
/// most of them zero, are scanned at the speed of their loads, whatever the
/// place of the loop in the code.
inline bool any_set(std::span<const std::uint32_t> words) noexcept
{
    const std::uint32_t* word = words.data();
    const std::uint32_t* const end = word + words.size();
    for (; static_cast<std::size_t>(end - word) >= any_set_block; word += any_set_block)
    {
        std::uint32_t any = 0;
        for (std::size_t k = 0; k < any_set_block; ++k)
        {
            any |= word[k];
        }
        if (any != 0)
        {
            return true;
        }
    }
    std::uint32_t any = 0;
    for (; word != end; ++word)
    {
        any |= *word;
    }
    return any != 0;
}

/// The number of set bits of a word, by sums of bit fields of doubling
/// width: `std::popcount` calls a library function on targets without a
/// population count instruction, and this loops well over many words.
constexpr std::uint32_t count_bits(std::uint32_t word) noexcept
{
    word = word - ((word >> 1) & 0x55555555U);
    word = (word & 0x33333333U) + ((word >> 2) & 0x33333333U);
    word = (word + (word >> 4)) & 0x0F0F0F0FU;
    return (word * 0x01010101U) >> 24;
}

/// The number of set bits of the words, as an unsigned 32-bit count that
/// stops at 4294967295 (the infinite value) instead of wrapping: a role over
/// 65,536 objects or more can hold 2^32 pairs or more.
template<std::ranges::input_range Words>
std::uint32_t saturating_count(Words&& words) noexcept
{
    std::uint64_t count = 0;
    for (const std::uint32_t word : words)
    {
        count += count_bits(word);
    }
    return count >= infinite_value ? infinite_value : static_cast<std::uint32_t>(count);
}

/// Calls `visit(position)` for each set bit of `bits` below its size, in
/// ascending order (count-trailing-zeros within each word).
template<typename Word, typename Visit>
void for_each_member(zub::BasicBitsetSpan<Word> bits, Visit&& visit)
{
    const auto words = bits.word_count();
    for (std::uint64_t k = 0; k < words; ++k)
    {
        for (std::uint32_t word = bits.data()[k]; word != 0; word &= word - 1)
        {
            const auto position = k * 32 + static_cast<std::uint64_t>(std::countr_zero(word));
            if (position >= bits.size())
            {
                return;
            }
            visit(position);
        }
    }
}

}
