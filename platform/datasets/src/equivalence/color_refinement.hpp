#pragma once

#include "datasets/color_repository.hpp"
#include "equivalence/object_graph.hpp"

#include <cstdint>
#include <vector>

namespace talvo::datasets
{

/// The stable colouring of an object graph and its certificate, the sorted
/// multiset of the stable colours. Colours are interned in the repository, so
/// the colourings of different graphs are comparable: isomorphic graphs get
/// equal certificates, and graphs with unequal certificates are never
/// isomorphic (equal certificates do not make two graphs isomorphic).
struct RefinedColoring
{
    std::vector<std::uint32_t> colors;
    std::vector<std::uint32_t> certificate;
};

/// Colour refinement to a fixpoint: each round a vertex's new colour is the
/// colour of its signature (its colour, then the sorted pairs of edge label
/// and neighbour colour); it stops in the first round that splits no class.
RefinedColoring refine_colors(const ObjectGraph& graph, ColorRepository& repository);

}
