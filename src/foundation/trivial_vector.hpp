#pragma once

#include <algorithm>
#include <cstddef>
#include <span>
#include <type_traits>
#include <utility>

namespace zub
{

/// The memory blocks of `TrivialVector`. Small blocks come from the C
/// library; from 64 KiB on a block is a mapping of its own, from 4 MiB on
/// with the advice to back it with huge pages where the system has them, and
/// growing it remaps its pages instead of copying them (a ThreadSanitizer
/// build copies), so the old and the new block are never resident at once.
/// Every function throws `std::bad_alloc` when the memory is not there and then leaves the block as it was.
struct TrivialBlocks
{
    /// A block of at least `bytes` bytes holding the first `used` bytes of
    /// `block` (of `block_bytes` bytes, null when 0), which is released;
    /// `block_bytes` becomes the new block's size.
    static void* grow(void* block, std::size_t used, std::size_t& block_bytes, std::size_t bytes);
    /// Releases a block that `grow` returned, with the size it gave.
    static void release(void* block, std::size_t block_bytes) noexcept;
    /// Gives the memory of a mapping block past its first `used` bytes back
    /// (the huge page holding the end of the used bytes is split; later
    /// growth into the rest gets small pages). The block keeps its size and
    /// its first `used` bytes; a C library block is left as it is.
    static void trim(void* block, std::size_t used, std::size_t block_bytes) noexcept;
};

/// A growing array of trivially copyable values for the large numeric rows
/// of the containers (millions of 32-bit numbers): growth moves no values and
/// leaves no doubled peak of resident memory (see `TrivialBlocks`). Values
/// past the size are unspecified until written.
template<typename T>
    requires std::is_trivially_copyable_v<T>
class TrivialVector
{
public:
    TrivialVector() = default;
    TrivialVector(const TrivialVector&) = delete;
    TrivialVector& operator=(const TrivialVector&) = delete;

    TrivialVector(TrivialVector&& other) noexcept :
        m_data(std::exchange(other.m_data, nullptr)),
        m_size(std::exchange(other.m_size, 0)),
        m_capacity(std::exchange(other.m_capacity, 0)),
        m_block_bytes(std::exchange(other.m_block_bytes, 0))
    {
    }

    TrivialVector& operator=(TrivialVector&& other) noexcept
    {
        if (this != &other)
        {
            TrivialBlocks::release(m_data, m_block_bytes);
            m_data = std::exchange(other.m_data, nullptr);
            m_size = std::exchange(other.m_size, 0);
            m_capacity = std::exchange(other.m_capacity, 0);
            m_block_bytes = std::exchange(other.m_block_bytes, 0);
        }
        return *this;
    }

    ~TrivialVector() { TrivialBlocks::release(m_data, m_block_bytes); }

    std::size_t size() const noexcept { return m_size; }
    bool empty() const noexcept { return m_size == 0; }
    const T* data() const noexcept { return m_data; }
    T* data() noexcept { return m_data; }
    const T* begin() const noexcept { return m_data; }
    const T* end() const noexcept { return m_data + m_size; }
    const T& operator[](std::size_t position) const noexcept { return m_data[position]; }
    T& operator[](std::size_t position) noexcept { return m_data[position]; }
    operator std::span<const T>() const noexcept { return { m_data, m_size }; }

    void push_back(T value)
    {
        if (m_size == m_capacity)
        {
            make_room(m_size + 1);
        }
        m_data[m_size++] = value;
    }

    /// Room for `count` values without another growth.
    void reserve(std::size_t count)
    {
        if (count <= m_capacity)
        {
            return;
        }
        m_data = static_cast<T*>(TrivialBlocks::grow(m_data, m_size * sizeof(T), m_block_bytes, count * sizeof(T)));
        m_capacity = m_block_bytes / sizeof(T);
    }

    /// Appends `values`, which must not lie in this array.
    void append(std::span<const T> values)
    {
        make_room(m_size + values.size());
        std::copy(values.begin(), values.end(), m_data + m_size);
        m_size += values.size();
    }

    /// `count` values, the new ones equal to `value`.
    void resize(std::size_t count, T value)
    {
        make_room(count);
        for (auto position = m_size; position < count; ++position)
        {
            m_data[position] = value;
        }
        m_size = count;
    }

    /// Gives back the resident memory past the values that a large array
    /// holds but does not use (up to a huge page); the capacity stays.
    void trim() noexcept { TrivialBlocks::trim(m_data, m_size * sizeof(T), m_block_bytes); }

    /// Empties the array and gives its memory back.
    void clear() noexcept
    {
        TrivialBlocks::release(m_data, m_block_bytes);
        m_data = nullptr;
        m_size = 0;
        m_capacity = 0;
        m_block_bytes = 0;
    }

    /// Room for `count` values, growing geometrically as appending does.
    void make_room(std::size_t count)
    {
        if (count > m_capacity)
        {
            reserve(std::max({ count, 2 * m_capacity, std::size_t { 16 } }));
        }
    }

private:

    T* m_data = nullptr;
    std::size_t m_size = 0;
    std::size_t m_capacity = 0;
    std::size_t m_block_bytes = 0;
};

}
