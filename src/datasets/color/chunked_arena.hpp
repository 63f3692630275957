#pragma once

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <new>
#include <vector>

namespace talvo::datasets
{

/// Bump allocation of 8-byte aligned blocks out of chunks that are never
/// freed or moved while the arena lives, so blocks keep their addresses. Each
/// new chunk is at least twice as large as the one before, up to
/// `max_chunk_size`; clearing keeps the chunks and hands their memory out
/// again from the first. Not synchronised: its owner serialises every call.
class ChunkedArena
{
public:
    static constexpr std::uint64_t alignment = 8;
    static constexpr std::uint64_t initial_chunk_size = 1024;
    static constexpr std::uint64_t max_chunk_size = std::uint64_t { 1 } << 20;
    /// Larger blocks would waste most of a chunk; the owner stores them itself.
    static constexpr std::uint64_t max_block_size = max_chunk_size / 4;

    /// A block of `bytes` bytes, or null when `bytes` exceeds `max_block_size`.
    std::byte* allocate(std::uint64_t bytes)
    {
        bytes = (bytes + alignment - 1) / alignment * alignment;
        if (bytes > max_block_size)
        {
            return nullptr;
        }
        while (m_current_chunk < m_chunks.size() && m_chunks[m_current_chunk].capacity - m_chunks[m_current_chunk].used < bytes)
        {
            m_bytes_skipped += m_chunks[m_current_chunk].capacity - m_chunks[m_current_chunk].used;
            ++m_current_chunk;
        }
        if (m_current_chunk == m_chunks.size())
        {
            add_chunk(bytes);
        }
        auto& chunk = m_chunks[m_current_chunk];
        auto* block = chunk.buffer.get() + chunk.used;
        chunk.used += bytes;
        ++m_num_blocks;
        m_bytes_used += bytes;
        return block;
    }

    /// Forgets every block; the chunks stay allocated for reuse.
    void clear() noexcept
    {
        for (auto& chunk : m_chunks)
        {
            chunk.used = 0;
        }
        m_num_blocks = 0;
        m_bytes_used = 0;
        m_bytes_skipped = 0;
        m_current_chunk = 0;
    }

    std::uint64_t chunk_size() const noexcept { return m_chunk_size; }
    std::uint64_t num_chunks() const noexcept { return m_chunks.size(); }
    std::uint64_t num_blocks() const noexcept { return m_num_blocks; }
    std::uint64_t bytes_used() const noexcept { return m_bytes_used; }
    /// Room left at the ends of chunks that a block did not fit into.
    std::uint64_t bytes_skipped() const noexcept { return m_bytes_skipped; }

private:
    struct AlignedDelete
    {
        void operator()(std::byte* buffer) const noexcept { ::operator delete(buffer, std::align_val_t { alignment }); }
    };

    struct Chunk
    {
        std::unique_ptr<std::byte, AlignedDelete> buffer;
        std::uint64_t capacity = 0;
        std::uint64_t used = 0;
    };

    void add_chunk(std::uint64_t bytes)
    {
        auto capacity = m_chunks.empty() ? m_chunk_size : std::min(m_chunk_size * 2, max_chunk_size);
        capacity = std::max(capacity, std::bit_ceil(bytes));
        m_chunks.reserve(m_chunks.size() + 1);
        std::unique_ptr<std::byte, AlignedDelete> buffer(static_cast<std::byte*>(::operator new(capacity, std::align_val_t { alignment })));
        m_chunks.push_back(Chunk { std::move(buffer), capacity, 0 });
        m_chunk_size = capacity;
    }

    /// The capacity of the newest chunk (of the first one before any exists).
    std::uint64_t m_chunk_size = initial_chunk_size;
    std::vector<Chunk> m_chunks;
    std::uint64_t m_num_blocks = 0;
    std::uint64_t m_bytes_used = 0;
    std::uint64_t m_bytes_skipped = 0;
    /// The chunk that blocks are cut from; the chunks before it are full.
    std::uint64_t m_current_chunk = 0;
};

}
