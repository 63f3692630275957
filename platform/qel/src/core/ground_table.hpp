#pragma once

#include "core/published_vector.hpp"

#include <boost/container_hash/hash.hpp>
#include <boost/unordered/unordered_flat_map.hpp>
#include <boost/unordered/unordered_flat_set.hpp>
#include <cstdint>
#include <optional>
#include <span>
#include <type_traits>
#include <vector>

namespace qel::core
{
/// Interns (symbol, objects) rows densely: ground atoms of one predicate kind,
/// ground function terms, or the bindings of action and axiom schemas. One
/// thread at a time finds and interns (the task layer serializes them); rows
/// and the size are read from any thread meanwhile (see `PublishedVector`).
class GroundTable
{
public:
    struct Row
    {
        std::uint32_t symbol;
        std::vector<std::uint32_t> objects;

        friend bool operator==(const Row&, const Row&) = default;
    };

    /// Interner side.
    std::optional<std::uint32_t> find(std::uint32_t symbol, std::span<const std::uint32_t> objects) const
    {
        const auto it = m_index.find(RowRef { symbol, objects });
        if (it == m_index.end())
            return std::nullopt;
        return it->second;
    }

    /// Interner side: the row's number and whether it is new. Where it
    /// throws, the table is as it was.
    std::pair<std::uint32_t, bool> intern(std::uint32_t symbol, std::span<const std::uint32_t> objects)
    {
        if (const auto existing = find(symbol, objects))
            return { *existing, false };
        return { append(symbol, objects), true };
    }

    /// Interner side: interns the row, which the table lacks, and appends
    /// `element` to `elements`, which holds one element per row, as the
    /// row's element: both, or where it throws neither, so that the row's
    /// number stays the element's position.
    template<typename T>
    std::uint32_t intern_with(std::uint32_t symbol, std::span<const std::uint32_t> objects, PublishedVector<T>& elements, T&& element)
    {
        static_assert(std::is_nothrow_move_constructible_v<T>, "the element's move is the append that must not fail");
        elements.make_room_for_next();
        const auto index = append(symbol, objects);
        elements.emplace_back(std::move(element));
        return index;
    }

    /// Interner side: room in the index for `more` rows beyond those
    /// interned, so that interning them never stops to rehash it.
    void reserve(std::size_t more) { m_index.reserve(m_index.size() + more); }

    std::uint32_t size() const { return m_rows.size(); }
    const Row& row(std::uint32_t index) const { return m_rows[index]; }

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

private:
    /// Indexes the row, which the table lacks, before it publishes it: a
    /// failed insertion publishes nothing.
    std::uint32_t append(std::uint32_t symbol, std::span<const std::uint32_t> objects)
    {
        const auto index = m_rows.size();
        Row row { symbol, std::vector<std::uint32_t>(objects.begin(), objects.end()) };
        const auto entry = m_index.emplace(row, index).first;
        try
        {
            m_rows.emplace_back(std::move(row));
        }
        catch (...)
        {
            m_index.erase(entry);
            throw;
        }
        return index;
    }

    PublishedVector<Row> m_rows;  // rows never move: readers keep references across appends
    boost::unordered_flat_map<Row, std::uint32_t, RowHash, RowEqual> m_index;  ///< interner side only
};

/// The rows of one table that their holder learned from the table's interner
/// (inside `TaskLayer::grow`), found again without the interner and so
/// without the task's lock: an index of row numbers of the holder's own that
/// reads the published rows. Like its holder, used by one thread at a time.
class KnownRows
{
public:
    explicit KnownRows(const GroundTable& table) : m_rows(0, Hash { &table }, Equal { &table }) {}

    std::optional<std::uint32_t> find(std::uint32_t symbol, std::span<const std::uint32_t> objects) const
    {
        const auto it = m_rows.find(GroundTable::RowRef { symbol, objects });
        if (it == m_rows.end())
            return std::nullopt;
        return *it;
    }

    /// `row` is a number that the table's interner gave the holder: the row
    /// is published to every thread the holder goes to next, as holders
    /// change threads through a lock or an atomic hand-over.
    void add(std::uint32_t row) { m_rows.insert(row); }

private:
    struct Hash
    {
        using is_transparent = void;

        const GroundTable* table;

        std::size_t operator()(const GroundTable::RowRef& row) const { return GroundTable::RowHash {}(row); }
        std::size_t operator()(std::uint32_t row) const { return GroundTable::RowHash {}(table->row(row)); }
    };

    struct Equal
    {
        using is_transparent = void;

        const GroundTable* table;

        // Rows are interned: two numbers name the same row only where they are equal.
        bool operator()(std::uint32_t lhs, std::uint32_t rhs) const { return lhs == rhs; }
        bool operator()(const GroundTable::RowRef& lhs, std::uint32_t rhs) const { return GroundTable::RowEqual::equal(lhs, as_ref(rhs)); }
        bool operator()(std::uint32_t lhs, const GroundTable::RowRef& rhs) const { return GroundTable::RowEqual::equal(as_ref(lhs), rhs); }

        GroundTable::RowRef as_ref(std::uint32_t row) const
        {
            const auto& entry = table->row(row);
            return { entry.symbol, entry.objects };
        }
    };

    boost::unordered_flat_set<std::uint32_t, Hash, Equal> m_rows;
};
}
