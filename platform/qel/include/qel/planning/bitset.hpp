#pragma once

#include <bit>
#include <cstdint>
#include <limits>
#include <span>
#include <vector>

namespace qel::planning
{
/// A growable set of small numbers in 64-bit words: number i is in the set when
/// i < bit count and bit i % 64 of word i / 64 is one.
class Bitset
{
public:
    static constexpr std::uint64_t npos = std::numeric_limits<std::uint64_t>::max();

    bool test(std::uint64_t i) const { return i < m_num_bits && ((m_words[i / 64] >> (i % 64)) & 1U); }

    void set(std::uint64_t i)
    {
        if (i >= m_num_bits)
            resize(i + 1);
        m_words[i / 64] |= std::uint64_t { 1 } << (i % 64);
    }

    void reset(std::uint64_t i)
    {
        if (i < m_num_bits)
            m_words[i / 64] &= ~(std::uint64_t { 1 } << (i % 64));
    }

    void resize(std::uint64_t num_bits)
    {
        m_num_bits = num_bits;
        m_words.resize((num_bits + 63) / 64, 0);
        if (num_bits % 64 != 0)
            m_words.back() &= (std::uint64_t { 1 } << (num_bits % 64)) - 1;
    }

    /// The set whose words are these: 64 bits per word.
    void assign(std::span<const std::uint64_t> words)
    {
        m_words.assign(words.begin(), words.end());
        m_num_bits = 64 * m_words.size();
    }

    /// Empties the set; the words keep their storage for reuse.
    void clear()
    {
        m_words.clear();
        m_num_bits = 0;
    }

    /// The smallest member, or npos.
    std::uint64_t find_first() const { return find_from(0); }

    /// The smallest member above i, or npos.
    std::uint64_t find_next(std::uint64_t i) const { return i + 1 >= m_num_bits ? npos : find_from(i + 1); }

    const std::vector<std::uint64_t>& get_words() const { return m_words; }
    std::uint64_t get_num_bits() const { return m_num_bits; }

    /// Equal members, whatever the bit counts.
    friend bool operator==(const Bitset& lhs, const Bitset& rhs)
    {
        const auto& longer = lhs.m_words.size() >= rhs.m_words.size() ? lhs.m_words : rhs.m_words;
        const auto& shorter = lhs.m_words.size() >= rhs.m_words.size() ? rhs.m_words : lhs.m_words;
        for (std::size_t i = 0; i < longer.size(); ++i)
            if (longer[i] != (i < shorter.size() ? shorter[i] : 0))
                return false;
        return true;
    }

private:
    std::uint64_t find_from(std::uint64_t i) const
    {
        for (auto word_index = i / 64; word_index < m_words.size(); ++word_index)
        {
            auto word = m_words[word_index];
            if (word_index == i / 64)
                word &= ~std::uint64_t { 0 } << (i % 64);
            if (word != 0)
                return word_index * 64 + static_cast<std::uint64_t>(std::countr_zero(word));
        }
        return npos;
    }

    std::vector<std::uint64_t> m_words;
    std::uint64_t m_num_bits = 0;
};
}
