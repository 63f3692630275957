#pragma once

#include "foundation/trivial_vector.hpp"

#include <algorithm>
#include <cstdint>
#include <span>
#include <utility>

namespace talvo::graphs
{

/// The property positions of a container's edges, one per edge: 16 bits each
/// while every position stored fits in 16 bits (as long as the edge store
/// holds at most 65,536 properties, which the edges of most graphs share),
/// 32 bits from the first that does not, when the row is widened once.
class EdgePositions
{
public:
    static constexpr std::uint32_t max_narrow = 0xFFFF;

    EdgePositions() = default;

    /// Leaves `other` empty and narrow.
    EdgePositions(EdgePositions&& other) noexcept :
        m_is_wide(std::exchange(other.m_is_wide, false)),
        m_narrow(std::move(other.m_narrow)),
        m_wide(std::move(other.m_wide))
    {
    }

    std::size_t size() const noexcept { return m_is_wide ? m_wide.size() : m_narrow.size(); }
    bool is_wide() const noexcept { return m_is_wide; }

    std::uint32_t operator[](std::size_t edge) const noexcept { return m_is_wide ? m_wide[edge] : m_narrow[edge]; }

    /// Room for `count` positions up to `largest` without another growth or
    /// widening; throws `std::bad_alloc` and then leaves the positions as
    /// they were.
    void make_room(std::size_t count, std::uint32_t largest)
    {
        prepare(count, largest, [](auto& row, std::size_t size) { row.make_room(size); });
    }

    /// `make_room` without the geometric growth: exactly `count` positions.
    void reserve(std::size_t count, std::uint32_t largest)
    {
        prepare(count, largest, [](auto& row, std::size_t size) { row.reserve(size); });
    }

    /// Appends positions for which `make_room` made room.
    void append(std::span<const std::uint32_t> positions) noexcept
    {
        if (m_is_wide)
        {
            m_wide.append(positions);
            return;
        }
        for (const auto position : positions)
        {
            m_narrow.push_back(static_cast<std::uint16_t>(position));
        }
    }

    void push_back(std::uint32_t position) noexcept { append(std::span(&position, 1)); }

    /// The largest of `positions`, for `make_room`.
    static std::uint32_t largest(std::span<const std::uint32_t> positions) noexcept
    {
        return positions.empty() ? 0 : std::ranges::max(positions);
    }

    /// Gives back the resident memory past the positions (see `TrivialVector::trim`).
    void trim() noexcept
    {
        m_narrow.trim();
        m_wide.trim();
    }

    /// Empties the row and gives its memory back; it is narrow again.
    void clear() noexcept
    {
        m_narrow.clear();
        m_wide.clear();
        m_is_wide = false;
    }

private:
    template<typename Grow>
    void prepare(std::size_t count, std::uint32_t largest, Grow&& grow)
    {
        if (!m_is_wide && largest > max_narrow)
        {
            widen(count);
        }
        if (m_is_wide)
        {
            grow(m_wide, count);
        }
        else
        {
            grow(m_narrow, count);
        }
    }

    /// Copies the positions into the wide row, with room for `count`.
    void widen(std::size_t count)
    {
        zub::TrivialVector<std::uint32_t> wide;
        wide.reserve(std::max(count, m_narrow.size()));
        for (const auto position : m_narrow)
        {
            wide.push_back(position);
        }
        m_wide = std::move(wide);
        m_narrow.clear();
        m_is_wide = true;
    }

    bool m_is_wide = false;
    zub::TrivialVector<std::uint16_t> m_narrow;
    zub::TrivialVector<std::uint32_t> m_wide;
};

}
