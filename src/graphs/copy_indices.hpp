#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace talvo::graphs
{

/// A vector copy of an index list, for handing adjacency lists out by value.
inline std::vector<std::uint32_t> copy_indices(std::span<const std::uint32_t> indices) { return { indices.begin(), indices.end() }; }

}
