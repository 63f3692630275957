#pragma once

#include <algorithm>
#include <boost/container_hash/hash.hpp>
#include <boost/unordered/unordered_flat_map.hpp>
#include <cstdint>
#include <deque>
#include <optional>
#include <span>
#include <vector>

namespace qel::core
{
/// Interns (symbol, objects) rows densely: ground atoms of one predicate kind,
/// ground function terms, or the bindings of action and axiom schemas.
class GroundTable
{
public:
    struct Row
    {
        std::uint32_t symbol;
        std::vector<std::uint32_t> objects;

        friend bool operator==(const Row&, const Row&) = default;
    };

    std::optional<std::uint32_t> find(std::uint32_t symbol, std::span<const std::uint32_t> objects) const
    {
        const auto it = m_index.find(RowRef { symbol, objects });
        if (it == m_index.end())
            return std::nullopt;
        return it->second;
    }

    /// The row's number and whether it is new.
    std::pair<std::uint32_t, bool> intern(std::uint32_t symbol, std::span<const std::uint32_t> objects)
    {
        if (const auto existing = find(symbol, objects))
            return { *existing, false };
        const auto index = static_cast<std::uint32_t>(m_rows.size());
        m_rows.push_back(Row { symbol, std::vector<std::uint32_t>(objects.begin(), objects.end()) });
        m_index.emplace(m_rows.back(), index);
        if (symbol >= m_by_symbol.size())
            m_by_symbol.resize(symbol + 1);
        m_by_symbol[symbol].push_back(index);
        return { index, true };
    }

    /// Fixes the number of symbols up front, so that the per-symbol lists never
    /// move while a matcher walks them and appends.
    void reserve_symbols(std::uint32_t num_symbols) { m_by_symbol.resize(std::max<std::size_t>(m_by_symbol.size(), num_symbols)); }

    std::uint32_t size() const { return static_cast<std::uint32_t>(m_rows.size()); }
    const Row& row(std::uint32_t index) const { return m_rows[index]; }

    const std::vector<std::uint32_t>& of_symbol(std::uint32_t symbol) const
    {
        static const std::vector<std::uint32_t> none;
        return symbol < m_by_symbol.size() ? m_by_symbol[symbol] : none;
    }

private:
    /// A row to look up without copying its objects.
    struct RowRef
    {
        std::uint32_t symbol;
        std::span<const std::uint32_t> objects;
    };

    struct RowHash
    {
        using is_transparent = void;

        std::size_t operator()(const RowRef& row) const
        {
            std::size_t seed = row.symbol;
            boost::hash_range(seed, row.objects.begin(), row.objects.end());
            return seed;
        }
        std::size_t operator()(const Row& row) const { return (*this)(RowRef { row.symbol, row.objects }); }
    };

    struct RowEqual
    {
        using is_transparent = void;

        // Rows are short: a plain loop beats a call to memcmp.
        static bool equal(const RowRef& lhs, const RowRef& rhs)
        {
            if (lhs.symbol != rhs.symbol || lhs.objects.size() != rhs.objects.size())
                return false;
            for (std::size_t i = 0; i < lhs.objects.size(); ++i)
                if (lhs.objects[i] != rhs.objects[i])
                    return false;
            return true;
        }
        bool operator()(const Row& lhs, const Row& rhs) const { return lhs == rhs; }
        bool operator()(const RowRef& lhs, const Row& rhs) const { return equal(lhs, RowRef { rhs.symbol, rhs.objects }); }
        bool operator()(const Row& lhs, const RowRef& rhs) const { return equal(RowRef { lhs.symbol, lhs.objects }, rhs); }
    };

    std::deque<Row> m_rows;  // rows never move: readers keep references across appends
    boost::unordered_flat_map<Row, std::uint32_t, RowHash, RowEqual> m_index;
    std::vector<std::vector<std::uint32_t>> m_by_symbol;
};
}
