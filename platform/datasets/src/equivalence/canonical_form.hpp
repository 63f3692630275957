#pragma once

#include "equivalence/object_graph.hpp"

#include <cstdint>
#include <span>
#include <vector>

namespace talvo::datasets
{

/// A word sequence that is equal for two object graphs exactly when they are
/// isomorphic under the given vertex colourings (colours must be comparable
/// across graphs). Each argument edge becomes a vertex coloured by its
/// position, between its atom and its object; nauty's canonical labelling of
/// the coloured graph gives the form. Exponential in the worst case.
std::vector<std::uint32_t> canonical_form(const ObjectGraph& graph, std::span<const std::uint32_t> colors);

}
