#pragma once

#include "foundation/comparison.hpp"
#include "foundation/hash.hpp"
#include "graphs/certificates/color.hpp"
#include "graphs/certificates/value_hash.hpp"

#include <fmt/format.h>
#include <fmt/ranges.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <tuple>
#include <vector>

namespace talvo::graphs::weisfeiler_leman
{

/// The colour of a K-tuple together with the sorted colour arrays of the
/// K-tuples that arise from putting each vertex into each of its positions.
template<std::size_t K>
struct Signature : zub::comparison::Mixin<Signature<K>>
{
    Color color = 0;
    std::vector<std::array<Color, K>> neighbor_colors;

    auto identifying_members() const { return std::tie(color, neighbor_colors); }
};

}

template<std::size_t K>
struct zub::Hash<talvo::graphs::weisfeiler_leman::Signature<K>> : talvo::graphs::ValueHash<talvo::graphs::weisfeiler_leman::Signature<K>>
{
};

template<std::size_t K>
struct fmt::formatter<talvo::graphs::weisfeiler_leman::Signature<K>> : fmt::formatter<fmt::string_view>
{
    auto format(const talvo::graphs::weisfeiler_leman::Signature<K>& signature, fmt::format_context& context) const
    {
        return fmt::format_to(context.out(), "({}, {})", signature.color, signature.neighbor_colors);
    }
};
