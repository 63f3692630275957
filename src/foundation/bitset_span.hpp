#pragma once

#include "foundation/errors.hpp"

#include <bit>
#include <cstdint>
#include <type_traits>

namespace zub
{

/// A non-owning bit set over 32-bit words: bit i is bit i mod 32 of word
/// i / 32. Bits of the last word at or above the size are kept zero.
/// `Word` is `std::uint32_t` for a writable span and `const std::uint32_t` for
/// a read-only one.
template<typename Word>
class BasicBitsetSpan
{
    static_assert(std::is_same_v<std::remove_const_t<Word>, std::uint32_t>);

public:
    /// What `find_first` and `find_next` return when no bit is left.
    static constexpr std::uint64_t npos = ~std::uint64_t { 0 };

    BasicBitsetSpan(Word* data, std::uint64_t size) noexcept : m_data(data), m_size(size) {}
    template<typename Other>
        requires(std::is_const_v<Word> && !std::is_const_v<Other>)
    BasicBitsetSpan(BasicBitsetSpan<Other> other) noexcept : m_data(other.data()), m_size(other.size())
    {
    }

    Word* data() const noexcept { return m_data; }
    std::uint64_t size() const noexcept { return m_size; }
    std::uint64_t word_count() const noexcept { return (m_size + 31) / 32; }
    bool test(std::uint64_t bit) const noexcept { return (m_data[bit / 32] >> (bit % 32)) & 1U; }

    /// The least set bit below the size, or `npos`.
    std::uint64_t find_first() const noexcept { return find_from(0); }

    /// The least set bit after `position` and below the size, or `npos` (also
    /// when `position` + 1 reaches the size, `npos` included).
    std::uint64_t find_next(std::uint64_t position) const noexcept
    {
        return position >= m_size || position + 1 >= m_size ? npos : find_from(position + 1);
    }

    void flip() noexcept
        requires(!std::is_const_v<Word>)
    {
        const auto words = word_count();
        if (words == 0)
        {
            return;
        }
        for (std::uint64_t i = 0; i < words; ++i)
        {
            m_data[i] = ~m_data[i];
        }
        const auto tail = m_size % 32;
        m_data[words - 1] &= tail == 0 ? 0xFFFFFFFFU : (std::uint32_t { 1 } << tail) - 1;
    }

    template<typename Other>
    BasicBitsetSpan& assign(BasicBitsetSpan<Other> other)
        requires(!std::is_const_v<Word>)
    {
        check_same_size(other);
        for (std::uint64_t i = 0, words = word_count(); i < words; ++i)
        {
            m_data[i] = other.data()[i];
        }
        return *this;
    }

    template<typename Other>
    BasicBitsetSpan& operator&=(BasicBitsetSpan<Other> other)
        requires(!std::is_const_v<Word>)
    {
        check_same_size(other);
        for (std::uint64_t i = 0, words = word_count(); i < words; ++i)
        {
            m_data[i] &= other.data()[i];
        }
        return *this;
    }

    template<typename Other>
    BasicBitsetSpan& operator|=(BasicBitsetSpan<Other> other)
        requires(!std::is_const_v<Word>)
    {
        check_same_size(other);
        for (std::uint64_t i = 0, words = word_count(); i < words; ++i)
        {
            m_data[i] |= other.data()[i];
        }
        return *this;
    }

    /// Or of another row of the same role matrix into this row (closures).
    template<typename Other>
    BasicBitsetSpan& merge_row(BasicBitsetSpan<Other> row)
        requires(!std::is_const_v<Word>)
    {
        return *this |= row;
    }

    template<typename Other>
    bool is_subset_of(BasicBitsetSpan<Other> other) const
    {
        check_same_size(other);
        for (std::uint64_t i = 0, words = word_count(); i < words; ++i)
        {
            if ((m_data[i] & ~other.data()[i]) != 0)
            {
                return false;
            }
        }
        return true;
    }

    template<typename Other>
    bool intersects(BasicBitsetSpan<Other> other) const
    {
        check_same_size(other);
        for (std::uint64_t i = 0, words = word_count(); i < words; ++i)
        {
            if ((m_data[i] & other.data()[i]) != 0)
            {
                return true;
            }
        }
        return false;
    }

private:
    std::uint64_t find_from(std::uint64_t position) const noexcept
    {
        const auto words = word_count();
        for (auto word_index = position / 32; word_index < words; ++word_index)
        {
            auto word = m_data[word_index];
            if (word_index == position / 32)
            {
                word &= 0xFFFFFFFFU << (position % 32);
            }
            if (word != 0)
            {
                const auto bit = word_index * 32 + static_cast<std::uint64_t>(std::countr_zero(word));
                return bit < m_size ? bit : npos;
            }
        }
        return npos;
    }

    template<typename Other>
    void check_same_size(BasicBitsetSpan<Other> other) const
    {
        if (other.size() != m_size)
        {
            throw_bitset_size_mismatch();
        }
    }

    Word* m_data;
    std::uint64_t m_size;
};

using BitsetSpan = BasicBitsetSpan<std::uint32_t>;
using ConstBitsetSpan = BasicBitsetSpan<const std::uint32_t>;

}
