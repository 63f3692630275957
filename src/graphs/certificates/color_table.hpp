#pragma once

#include "graphs/certificates/color.hpp"

#include <boost/unordered/unordered_flat_map.hpp>

#include <functional>
#include <utility>

namespace talvo::graphs
{

/// Numbers distinct keys densely by first occurrence: the n-th distinct key
/// gets colour n - 1. Emptying the table keeps its capacity for the next round.
template<typename Key, typename Hash, typename Equal = std::equal_to<Key>>
class ColorTable
{
public:
    Color get_or_insert_color(Key key)
    {
        const auto next_color = static_cast<Color>(m_colors.size());
        return m_colors.try_emplace(std::move(key), next_color).first->second;
    }

    void clear() noexcept { m_colors.clear(); }

private:
    boost::unordered_flat_map<Key, Color, Hash, Equal> m_colors;
};

}
