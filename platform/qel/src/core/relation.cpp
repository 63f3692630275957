/*
 * Stores tuples in one flat array and finds them again through hash chains of ids. `add` touches
 * only the values and the counts of distinct objects, so an index lags behind until a look-up
 * reaches `updated_index`, which chains the tuples added since. A chain joins tuples whose keys
 * hash alike, which does not prove them equal, so `contains` still compares the objects.
 */
#include "core/relation.hpp"

#include <algorithm>

namespace qel::core
{
std::uint64_t Relation::hash_key(std::span<const std::uint32_t> key)
{
    std::uint64_t hash = 0x9E3779B97F4A7C15ULL ^ key.size();
    for (const auto value : key)
    {
        hash ^= value;
        hash *= 0xBF58476D1CE4E5B9ULL;
        hash ^= hash >> 31;
    }
    return hash;
}

std::uint32_t Relation::add(std::span<const std::uint32_t> objects)
{
    m_values.insert(m_values.end(), objects.begin(), objects.end());
    for (std::uint32_t position = 0; position < m_arity; ++position)
    {
        auto& seen = m_seen[position];
        const auto object = objects[position];
        // Object numbers subscript `seen` directly, so it grows to the largest number met: object
        // 5 in an empty vector makes it 6 long.
        if (object >= seen.size())
            seen.resize(object + 1, false);
        if (!seen[object])
        {
            seen[object] = true;
            ++m_num_distinct[position];
        }
    }
    return m_size++;
}

void Relation::clear()
{
    m_values.clear();
    m_size = 0;
    for (auto& seen : m_seen)
        std::fill(seen.begin(), seen.end(), false);
    std::fill(m_num_distinct.begin(), m_num_distinct.end(), 0);
    for (auto& index : m_indexes)
    {
        // The index itself stays, so its mask is found again. `next` must be emptied too: the
        // later `resize` writes `none` only into entries it creates, and old links would survive.
        index->num_indexed = 0;
        index->chains.clear();
        index->next.clear();
    }
}

Relation Relation::copy_of_tuples() const
{
    Relation copy(m_arity);
    copy.m_size = m_size;
    copy.m_values = m_values;
    copy.m_seen = m_seen;
    copy.m_num_distinct = m_num_distinct;
    return copy;
}

const Relation::Index& Relation::updated_index(std::uint64_t mask) const
{
    auto found = std::ranges::find_if(m_indexes, [&](const auto& index) { return index->mask == mask; });
    if (found == m_indexes.end())
    {
        m_indexes.push_back(std::make_unique<Index>());
        m_indexes.back()->mask = mask;
        found = m_indexes.end() - 1;
    }
    auto& index = **found;
    if (index.num_indexed == m_size)
        return index;
    // New entries start as `none`, the end of a chain, while links of tuples already indexed are
    // kept.
    index.next.resize(m_size, none);
    auto& key = m_key;
    // Tuple by tuple, each indexed whole or not at all: where an insertion
    // fails, the index holds the tuples below `num_indexed`, and the next
    // look-up goes on from there.
    for (auto id = index.num_indexed; id < m_size; ++id)
    {
        key.clear();
        const auto objects = tuple(id);
        // Takes the lowest set bit first, so mask 0b101 gives the objects at positions 0 and 2; a
        // caller's key needs that same order to hash alike.
        for (auto bits = mask; bits != 0; bits &= bits - 1)
            key.push_back(objects[static_cast<std::size_t>(std::countr_zero(bits))]);
        // If ids 2, 5 and 7 hash alike, the chain ends as first 2 and last 7, with `next[2]` = 5,
        // `next[5]` = 7 and `next[7]` still `none`.
        const auto [chain, is_new] = index.chains.try_emplace(hash_key(key), Chain { id, id });
        if (!is_new)
        {
            index.next[chain->second.last] = id;
            chain->second.last = id;
        }
        index.num_indexed = id + 1;
    }
    return index;
}

bool Relation::contains(std::span<const std::uint32_t> objects) const
{
    if (m_arity == 0)
        return m_size > 0;
    // Shifting a 64-bit value by 64 is undefined, hence the separate case. Arity 3 gives 0b111;
    // beyond 64 positions only the first 64 are hashed, and the comparison below covers the rest.
    const auto mask = m_arity >= 64 ? ~std::uint64_t { 0 } : (std::uint64_t { 1 } << m_arity) - 1;
    auto candidates = this->candidates(mask, objects.first(std::min<std::size_t>(m_arity, 64)), 0, m_size);
    for (auto id = candidates.next(); id != none; id = candidates.next())
        if (std::ranges::equal(tuple(id), objects))
            return true;
    return false;
}
}
