/*
 * Stores equal word vectors once through three linked members: the table holds positions, the
 * store maps a position to a record pointer, and the byte storage holds the records. An insert
 * probes with the caller's own words and copies them only on a miss.
 */
#include "foundation/raw_vector_pool.hpp"

#include "foundation/errors.hpp"
#include "foundation/table_rollback.hpp"

#include <cstring>

namespace zub
{

RawVectorPool::RawVectorPool(std::uint64_t unit) : m_bytes(unit), m_table(0, PositionHash { this }, PositionEqual { this })
{
    m_store.reserve_segment_list();
}

RawVectorPool::~RawVectorPool() = default;

std::uint32_t RawVectorPool::insert(const std::uint32_t* data, std::uint64_t length)
{
    if (data == nullptr && length != 0)
    {
        throw_vector_pool_null_data();
    }
    if (length > 0xFFFFFFFFULL)
    {
        throw_vector_pool_length_too_large();
    }
    const std::span<const std::uint32_t> probe(data, length);
    const auto [position, inserted] = find_or_insert_position(
        m_table,
        probe,
        [&] { return static_cast<std::uint32_t>(m_store.append_with_limit(0xFFFFFFFF, [&] { return store_words(probe); })); });
    return position;
}

void RawVectorPool::clear() noexcept
{
    m_table.clear();
    m_store.clear();
    m_bytes.clear();
}

const std::uint32_t* RawVectorPool::store_words(std::span<const std::uint32_t> words)
{
    // Keeps 4 + 4 * size within 64 bits: the largest size let through, 2^62 - 2, takes 2^64 - 4
    // bytes.
    if (words.size() >= (std::uint64_t { 1 } << 62) - 1)
    {
        throw_vector_pool_bytes_too_large();
    }
    auto* record = reinterpret_cast<std::uint32_t*>(m_bytes.allocate(4 + 4 * words.size()));
    record[0] = static_cast<std::uint32_t>(words.size());
    // An empty vector may have null data, which memcpy must not get.
    if (!words.empty())
    {
        std::memcpy(record + 1, words.data(), 4 * words.size());
    }
    return record;
}

}
