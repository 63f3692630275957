#pragma once

#include <algorithm>
#include <cstdint>
#include <memory>
#include <span>
#include <stdexcept>
#include <utility>
#include <vector>

namespace qel::planning
{
/// A fixed number of 64-bit words, zero on construction. From 64 KiB on they
/// are a mapping of their own (Linux), whose pages become resident when first
/// written, not before; from 2 MiB on it is asked to lie in huge pages, so
/// that random accesses over the words miss the address translation cache
/// less.
class ZeroedWords
{
public:
    ZeroedWords() = default;
    /// Throws std::bad_alloc where the memory is not there.
    explicit ZeroedWords(std::size_t size);
    ZeroedWords(ZeroedWords&& other) noexcept : m_words(std::exchange(other.m_words, nullptr)), m_size(std::exchange(other.m_size, 0)) {}
    ZeroedWords& operator=(ZeroedWords&& other) noexcept
    {
        if (this != &other)
        {
            release();
            m_words = std::exchange(other.m_words, nullptr);
            m_size = std::exchange(other.m_size, 0);
        }
        return *this;
    }
    ~ZeroedWords() { release(); }

    std::size_t size() const { return m_size; }
    std::uint64_t* data() { return m_words; }
    const std::uint64_t* data() const { return m_words; }
    std::uint64_t& operator[](std::size_t i) { return m_words[i]; }
    std::uint64_t operator[](std::size_t i) const { return m_words[i]; }

private:
    void release() noexcept;

    std::uint64_t* m_words = nullptr;
    std::size_t m_size = 0;
};

/// Chunks of words that never move, cut from blocks that double in size up
/// to 32 MiB: a small repository's keys take little room, a large one's lie
/// in huge pages.
class KeyChunks
{
public:
    /// A new chunk of `size` zero words.
    std::uint64_t* add(std::size_t size)
    {
        if (m_blocks.empty() || m_used + size > m_blocks.back().size())
        {
            const auto previous = m_blocks.empty() ? std::size_t { 0 } : m_blocks.back().size();
            m_blocks.emplace_back(std::max(size, std::min(2 * previous, max_block)));
            m_used = 0;
        }
        auto* chunk = m_blocks.back().data() + m_used;
        m_used += size;
        m_chunks.push_back(chunk);
        return chunk;
    }

    std::uint64_t* operator[](std::size_t chunk) const { return m_chunks[chunk]; }

    /// Gives back the chunk that the last `add` made, of `size` words, to
    /// the next `add`.
    void remove_last(std::size_t size) noexcept
    {
        m_chunks.pop_back();
        m_used -= size;
    }

    /// The bytes of the blocks and of the chunk list.
    std::size_t num_bytes() const
    {
        std::size_t bytes = m_chunks.capacity() * sizeof(std::uint64_t*) + m_blocks.capacity() * sizeof(ZeroedWords);
        for (const auto& block : m_blocks)
            bytes += block.size() * sizeof(std::uint64_t);
        return bytes;
    }

private:
    static constexpr std::size_t max_block = std::size_t { 1 } << 22;  ///< words

    std::vector<ZeroedWords> m_blocks;
    std::size_t m_used = 0;  ///< words of the last block handed out
    std::vector<std::uint64_t*> m_chunks;
};

/// The identities of registered states, numbered densely. A key is the
/// state's fluent words, then its fluent function values as bit patterns;
/// every key has the same number of each (`num_words()`, `num_values()`),
/// padded with zero words and undefined values, so that a state's key is found
/// by its number alone. Keys lie in chunks that never move, and an
/// open-addressing table maps them to their numbers. A slot holds the upper
/// half of its key's hash beside the state number: a probe reads a key only
/// when the halves agree, and since the half also chooses the slot where the
/// probe starts, a larger table is filled without reading a key.
class StateKeys
{
public:
    /// The bit pattern of an undefined value in a key.
    static constexpr std::uint64_t undefined_value = 0x7ff8000000000000ULL;

    static std::uint64_t hash(std::span<const std::uint64_t> key)
    {
        auto hash = 0x9E3779B97F4A7C15ULL ^ key.size();
        for (const auto word : key)
            hash = mix(hash ^ word);
        return mix(hash);
    }

    std::uint32_t num_words() const { return m_num_words; }
    std::uint32_t num_values() const { return m_num_values; }
    std::uint32_t stride() const { return m_num_words + m_num_values; }

    /// Makes keys at least this wide. Without keys the width becomes the one
    /// asked for. Known keys gain zero words after their words and undefined
    /// values after their values, are hashed again and keep their numbers;
    /// a part that grows then grows by half its width at least, so that
    /// widths met one word at a time re-encode the keys a logarithmic number
    /// of times, and all re-encodings together write a constant number of
    /// words per word of the final keys. Throws std::bad_alloc where the
    /// memory is not there and then leaves the keys as they were.
    void widen(std::uint32_t num_words, std::uint32_t num_values)
    {
        if (num_words <= m_num_words && num_values <= m_num_values)
            return;
        if (m_size == 0)
        {
            m_num_words = std::max(num_words, m_num_words);
            m_num_values = std::max(num_values, m_num_values);
            return;
        }
        num_words = grown(m_num_words, num_words);
        num_values = grown(m_num_values, num_values);
        const auto stride = num_words + num_values;
        KeyChunks chunks;
        std::uint64_t* chunk = nullptr;
        for (std::uint32_t state = 0; state < m_size; ++state)
        {
            if (state % chunk_size == 0)
                chunk = chunks.add(std::size_t { chunk_size } * stride);
            const auto old = key(state);
            auto* key = chunk + std::size_t { state % chunk_size } * stride;
            std::fill(std::copy_n(old.begin(), m_num_words, key), key + num_words, 0);
            std::fill(std::copy(old.begin() + m_num_words, old.end(), key + num_words), key + stride, undefined_value);
        }
        m_chunks = std::move(chunks);
        m_num_words = num_words;
        m_num_values = num_values;
        rehash();
        ++m_num_encodings;
    }

    /// How many times known keys were written anew at a larger width.
    std::uint32_t num_encodings() const { return m_num_encodings; }

    /// Asks the processor to load the slot where a look-up of a key with
    /// this hash starts, so that look-ups of several keys overlap.
    void prefetch(std::uint64_t key_hash) const
    {
        if (m_slots.size() != 0)
            __builtin_prefetch(m_slots.data() + ((key_hash >> 32) & m_mask));
    }

    /// Asks the processor to load the key that a look-up with this hash
    /// compares first, found from the slot where the look-up starts; best
    /// after `prefetch` of the same hash had time to load that slot.
    void prefetch_key(std::uint64_t key_hash) const
    {
        if (m_slots.size() == 0)
            return;
        const auto entry = m_slots[(key_hash >> 32) & m_mask];
        if (entry != 0 && (entry >> 32) == (key_hash >> 32))
            __builtin_prefetch(key(static_cast<std::uint32_t>(entry) - 1).data());
    }

    /// The number of the state with `key` (`stride()` words), and whether it
    /// is new: a new key gets the next number. `key` must not point into this
    /// object; `key_hash` is `hash(key)`.
    std::pair<std::uint32_t, bool> find_or_insert(std::span<const std::uint64_t> key, std::uint64_t key_hash)
    {
        // At most three quarters full: a slot's hash half spares most probes
        // the read of a key, so longer runs cost little, and the table is a
        // good part of a small repository's memory.
        if (4 * (std::size_t { m_size } + 1) > 3 * m_slots.size())
            grow();
        const auto tag = key_hash >> 32;
        for (auto slot = tag & m_mask;; slot = (slot + 1) & m_mask)
        {
            const auto entry = m_slots[slot];
            if (entry == 0)
            {
                if (m_size == max_states)
                    throw std::length_error("a state repository holds at most 4294967294 states");
                const auto state = m_size;
                if (state % chunk_size == 0)
                    m_chunks.add(std::size_t { chunk_size } * stride());
                std::ranges::copy(key, m_chunks[state / chunk_size] + std::size_t { state % chunk_size } * stride());
                m_slots[slot] = (tag << 32) | (state + 1);
                ++m_size;
                return { state, true };
            }
            if ((entry >> 32) == tag && equal(this->key(static_cast<std::uint32_t>(entry) - 1), key))
                return { static_cast<std::uint32_t>(entry) - 1, false };
        }
    }

    /// Takes back the key that the last `find_or_insert` added, whose hash is
    /// `key_hash`: the table is as it was before that call, for a caller that
    /// could not register what a new number needs besides its key. The newest
    /// entry lies where its probes first met a free slot, and no probe of an
    /// older key runs through that slot.
    void erase_newest(std::uint64_t key_hash) noexcept
    {
        const auto entry = ((key_hash >> 32) << 32) | m_size;
        auto slot = (key_hash >> 32) & m_mask;
        while (m_slots[slot] != entry)
            slot = (slot + 1) & m_mask;
        m_slots[slot] = 0;
        --m_size;
        if (m_size % chunk_size == 0)
            m_chunks.remove_last(std::size_t { chunk_size } * stride());
    }

    std::span<const std::uint64_t> key(std::uint32_t state) const
    {
        return { m_chunks[state / chunk_size] + std::size_t { state % chunk_size } * stride(), stride() };
    }

    std::uint32_t size() const { return m_size; }

    /// The bytes of the keys and of the table.
    std::size_t num_bytes() const { return m_chunks.num_bytes() + m_slots.size() * sizeof(std::uint64_t); }

private:
    static constexpr std::uint32_t max_states = 0xFFFFFFFE;
    static constexpr std::uint32_t chunk_size = 1U << 14;
    /// Growth by half stops here (in words): no key gets that wide.
    static constexpr std::uint64_t max_growth = std::uint64_t { 1 } << 28;

    /// The width of a part `width` wide that must hold `needed`: the same
    /// where it does, else at least half as wide again.
    static std::uint32_t grown(std::uint32_t width, std::uint32_t needed)
    {
        if (needed <= width)
            return width;
        return static_cast<std::uint32_t>(std::max<std::uint64_t>(needed, std::min<std::uint64_t>(width + width / 2 + 1, max_growth)));
    }

    /// Keys are a few words: a plain loop beats a call of memcmp.
    static bool equal(std::span<const std::uint64_t> lhs, std::span<const std::uint64_t> rhs)
    {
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

    /// Puts a slot's entry at the first free slot from where its probes start.
    void place(std::uint64_t entry)
    {
        auto slot = (entry >> 32) & m_mask;
        while (m_slots[slot] != 0)
            slot = (slot + 1) & m_mask;
        m_slots[slot] = entry;
    }

    /// Doubles the table, from the entries alone.
    void grow()
    {
        const auto entries = std::exchange(m_slots, ZeroedWords(std::max<std::size_t>(16, 2 * m_slots.size())));
        m_mask = m_slots.size() - 1;
        for (std::size_t i = 0; i < entries.size(); ++i)
            if (entries[i] != 0)
                place(entries[i]);
    }

    /// Fills the table again after the keys changed.
    void rehash()
    {
        std::fill_n(m_slots.data(), m_slots.size(), 0);
        for (std::uint32_t state = 0; state < m_size; ++state)
            place(((hash(key(state)) >> 32) << 32) | (state + 1));
    }

    std::uint32_t m_num_words = 0;
    std::uint32_t m_num_values = 0;
    std::uint32_t m_size = 0;
    std::uint32_t m_num_encodings = 0;
    KeyChunks m_chunks;  ///< `chunk_size` keys each
    ZeroedWords m_slots;
    std::uint64_t m_mask = 0;
};
}
