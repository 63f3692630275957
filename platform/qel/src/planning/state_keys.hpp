#pragma once

#include <algorithm>
#include <cstdint>
#include <span>
#include <stdexcept>
#include <utility>
#include <vector>

namespace qel::planning
{
/// The identities of registered states, numbered densely: keys of 64-bit
/// words back to back in one buffer, and an open-addressing table over them.
/// A slot holds the upper half of its key's hash beside the state number, so
/// a probe reads a key only when the halves agree.
class StateKeys
{
public:
    static std::uint64_t hash(std::span<const std::uint64_t> key)
    {
        auto hash = 0x9E3779B97F4A7C15ULL ^ key.size();
        for (const auto word : key)
            hash = mix(hash ^ word);
        return mix(hash);
    }

    /// Asks the processor to load the slot where a look-up of a key with
    /// this hash starts, so that look-ups of several keys overlap.
    void prefetch(std::uint64_t key_hash) const
    {
        if (!m_slots.empty())
            __builtin_prefetch(m_slots.data() + (key_hash & m_mask));
    }

    /// The number of the state with `key`, and whether it is new: a new key
    /// gets the next number. `key` must not point into this object;
    /// `key_hash` is `hash(key)`.
    std::pair<std::uint32_t, bool> find_or_insert(std::span<const std::uint64_t> key, std::uint64_t key_hash)
    {
        if (2 * (size() + 1) > m_slots.size())
            grow();
        const auto tag = key_hash >> 32;
        for (auto slot = key_hash & m_mask;; slot = (slot + 1) & m_mask)
        {
            const auto entry = m_slots[slot];
            if (entry == 0)
            {
                if (size() == max_states)
                    throw std::length_error("a state repository holds at most 4294967294 states");
                const auto state = size();
                m_slots[slot] = (tag << 32) | (state + 1);
                m_words.insert(m_words.end(), key.begin(), key.end());
                m_offsets.push_back(m_words.size());
                return { state, true };
            }
            if ((entry >> 32) == tag && equal(this->key(static_cast<std::uint32_t>(entry) - 1), key))
                return { static_cast<std::uint32_t>(entry) - 1, false };
        }
    }

    std::span<const std::uint64_t> key(std::uint32_t state) const
    {
        return { m_words.data() + m_offsets[state], static_cast<std::size_t>(m_offsets[state + 1] - m_offsets[state]) };
    }

    std::uint32_t size() const { return static_cast<std::uint32_t>(m_offsets.size() - 1); }

private:
    static constexpr std::uint32_t max_states = 0xFFFFFFFE;

    /// Keys are a few words: a plain loop beats a call of memcmp.
    static bool equal(std::span<const std::uint64_t> lhs, std::span<const std::uint64_t> rhs)
    {
        if (lhs.size() != rhs.size())
            return false;
        for (std::size_t i = 0; i < lhs.size(); ++i)
            if (lhs[i] != rhs[i])
                return false;
        return true;
    }

    /// Folds the 128-bit product with an odd constant: every input bit
    /// reaches every output bit.
    static std::uint64_t mix(std::uint64_t value)
    {
        __extension__ typedef unsigned __int128 Wide; // a GCC and Clang type, not ISO C++
        const auto product = static_cast<Wide>(value) * 0xBF58476D1CE4E5B9ULL;
        return static_cast<std::uint64_t>(product >> 64) ^ static_cast<std::uint64_t>(product);
    }

    void grow()
    {
        m_slots.assign(std::max<std::size_t>(16, 2 * m_slots.size()), 0);
        m_mask = m_slots.size() - 1;
        for (std::uint32_t state = 0; state < size(); ++state)
        {
            const auto key_hash = hash(key(state));
            auto slot = key_hash & m_mask;
            while (m_slots[slot] != 0)
                slot = (slot + 1) & m_mask;
            m_slots[slot] = ((key_hash >> 32) << 32) | (state + 1);
        }
    }

    std::vector<std::uint64_t> m_words;
    std::vector<std::uint64_t> m_offsets { 0 };
    std::vector<std::uint64_t> m_slots;
    std::uint64_t m_mask = 0;
};
}
