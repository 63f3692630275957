#pragma once

#include <bit>
#include <boost/unordered/unordered_flat_map.hpp>
#include <cstdint>
#include <limits>
#include <memory>
#include <span>
#include <vector>

namespace qel::core
{
/// Tuples of objects of one arity, numbered densely in the order they were
/// added, with hash indexes over chosen argument positions. An index is made
/// on the first look-up over its positions and catches up with the tuples
/// added since on each later one, so adding stays cheap and a look-up limited
/// to tuples below some number sees exactly those. Look-ups update indexes:
/// a relation is never used from two threads at once. Where a look-up
/// throws, its index holds whole tuples and catches up with the others on
/// the next one.
class Relation
{
public:
    static constexpr std::uint32_t none = std::numeric_limits<std::uint32_t>::max();

    explicit Relation(std::uint32_t arity) : m_arity(arity), m_seen(arity), m_num_distinct(arity, 0) {}

    std::uint32_t arity() const { return m_arity; }
    std::uint32_t size() const { return m_size; }
    std::span<const std::uint32_t> tuple(std::uint32_t id) const { return std::span(m_values).subspan(std::size_t { id } * m_arity, m_arity); }
    /// Every tuple, back to back in the order of their ids; moves when a tuple is added.
    std::span<const std::uint32_t> tuples() const { return m_values; }

    /// Adds a tuple; callers keep the relation free of duplicates. Where it
    /// throws, the relation is left for `clear` or destruction only (as the
    /// relations of a search's state and of a program are).
    std::uint32_t add(std::span<const std::uint32_t> objects);

    /// Removes every tuple; storage is kept for reuse.
    void clear();

    /// A relation of the same tuples with indexes of its own, which one
    /// thread joins over while others join over this one: it reads only the
    /// tuples, which look-ups leave as they are.
    Relation copy_of_tuples() const;

    /// How many different objects position `position` holds: join orders
    /// estimate the tuples a look-up yields from it.
    std::uint32_t num_distinct(std::uint32_t position) const { return m_num_distinct[position]; }

    /// The hash of a key: the objects at the positions of a mask, in order.
    static std::uint64_t hash_key(std::span<const std::uint32_t> key);

    /// The ids in [begin, end), ascending, of the tuples whose objects at the
    /// positions of a mask hash like a key, one at a time; callers compare
    /// the objects. Valid while the relation does not change.
    class Candidates
    {
    public:
        /// No candidate.
        Candidates() noexcept = default;

        /// The next candidate, or `none` past the last.
        std::uint32_t next() noexcept
        {
            // `none` lies past every end: one comparison ends a chain and a range alike.
            while (m_id < m_end)
            {
                const auto id = m_id;
                m_id = m_links == nullptr ? id + 1 : m_links[id];
                if (id >= m_begin)
                    return id;
            }
            return none;
        }

    private:
        friend class Relation;

        Candidates(const std::uint32_t* links, std::uint32_t first, std::uint32_t begin, std::uint32_t end) noexcept
            : m_links(links), m_id(first), m_begin(begin), m_end(end)
        {
        }

        const std::uint32_t* m_links = nullptr;  ///< the chain's links by id; null for every id in turn
        std::uint32_t m_id = 0;
        std::uint32_t m_begin = 0;
        std::uint32_t m_end = 0;
    };

    /// The candidates with ids in [begin, end) whose objects at the positions
    /// in `mask` (bit i for position i; every position below 64) hash like
    /// `key`. A zero mask yields every tuple in the range.
    Candidates candidates(std::uint64_t mask, std::span<const std::uint32_t> key, std::uint32_t begin, std::uint32_t end) const
    {
        if (mask == 0)
            return Candidates(nullptr, begin, begin, end);
        const auto& index = updated_index(mask);
        const auto chain = index.chains.find(hash_key(key));
        if (chain == index.chains.end())
            return Candidates(nullptr, end, begin, end);
        return Candidates(index.next.data(), chain->second.first, begin, end);
    }

    /// Whether the tuple is in the relation.
    bool contains(std::span<const std::uint32_t> objects) const;

private:
    struct Chain
    {
        std::uint32_t first;
        std::uint32_t last;
    };

    /// Tuples by the hash of their key over `mask`, in chains of ascending ids.
    struct Index
    {
        std::uint64_t mask = 0;
        std::uint32_t num_indexed = 0;
        boost::unordered_flat_map<std::uint64_t, Chain> chains;
        std::vector<std::uint32_t> next;
    };

    const Index& updated_index(std::uint64_t mask) const;

    std::uint32_t m_arity;
    std::uint32_t m_size = 0;
    std::vector<std::uint32_t> m_values;
    std::vector<std::vector<bool>> m_seen;
    std::vector<std::uint32_t> m_num_distinct;
    mutable std::vector<std::unique_ptr<Index>> m_indexes;
    mutable std::vector<std::uint32_t> m_key;  ///< scratch of `updated_index`
};
}
