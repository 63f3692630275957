/*
 * Packs an object graph and its vertex colours into nauty's sparse format and writes the
 * canonically relabelled graph out as words. Subdividing the argument edges lets their positions
 * act as vertex colours. The cell keys set nauty's initial partition and also go into the output,
 * because the relabelled adjacency alone does not show the colours.
 */
#include "equivalence/canonical_form.hpp"

#include <nauty/nausparse.h>

#include <algorithm>
#include <memory>
#include <numeric>
#include <utility>

namespace talvo::datasets
{

namespace
{
/// The cell of a vertex of the subdivided graph: (0, colour) for a vertex of
/// the object graph, (1, position) for an argument edge's vertex.
using CellKey = std::pair<std::uint32_t, std::uint32_t>;

struct SparseGraphDeleter
{
    // Needs a graph set up by `SG_INIT`. `SG_FREE` releases the arrays nauty allocated inside the
    // struct, which `delete` alone would leak.
    void operator()(sparsegraph* graph) const noexcept
    {
        SG_FREE(*graph);
        delete graph;
    }
};
}

std::vector<std::uint32_t> canonical_form(const ObjectGraph& graph, std::span<const std::uint32_t> colors)
{
    const auto num_original = static_cast<std::uint32_t>(graph.colors.size());
    const auto num_vertices = num_original + static_cast<std::uint32_t>(graph.arguments.size());
    std::vector<std::uint32_t> form { num_vertices };
    if (num_vertices == 0)
    {
        // The form is then just { 0 }; `partition.back()` below needs at least one vertex.
        return form;
    }

    std::vector<CellKey> keys(num_vertices);
    std::vector<std::vector<int>> adjacent(num_vertices);
    for (std::uint32_t vertex = 0; vertex < num_original; ++vertex)
    {
        keys[vertex] = { 0, colors[vertex] };
    }
    for (std::uint32_t k = 0; k < graph.arguments.size(); ++k)
    {
        const auto& argument = graph.arguments[k];
        const auto middle = num_original + k;
        keys[middle] = { 1, argument.position };
        // With two object graph vertices, argument 0 at position 3 from atom 0 to object 1 gives
        // vertex 2 the key (1, 3) and the rows 0: {2}, 1: {2}, 2: {0, 1}.
        adjacent[middle] = { static_cast<int>(argument.atom), static_cast<int>(argument.object) };
        adjacent[argument.atom].push_back(static_cast<int>(middle));
        adjacent[argument.object].push_back(static_cast<int>(middle));
    }

    std::vector<std::size_t> offsets(num_vertices);
    std::vector<int> degrees(num_vertices);
    std::vector<int> edges;
    for (std::uint32_t vertex = 0; vertex < num_vertices; ++vertex)
    {
        offsets[vertex] = edges.size();
        degrees[vertex] = static_cast<int>(adjacent[vertex].size());
        edges.insert(edges.end(), adjacent[vertex].begin(), adjacent[vertex].end());
    }
    // Borrows the vectors' storage, so it is not passed to `SG_FREE` and the vectors must outlive
    // the nauty call. `nde` counts an edge once from either end.
    sparsegraph input;
    SG_INIT(input);
    input.nv = static_cast<int>(num_vertices);
    input.nde = edges.size();
    input.v = offsets.data();
    input.d = degrees.data();
    input.e = edges.data();
    input.vlen = num_vertices;
    input.dlen = num_vertices;
    input.elen = edges.size();

    // The cells in order of their keys: colours mean the same in every graph,
    // so isomorphic graphs get the same cell sequence.
    std::vector<int> labelling(num_vertices);
    std::iota(labelling.begin(), labelling.end(), 0);
    std::ranges::stable_sort(labelling, {}, [&](int vertex) { return keys[vertex]; });
    std::vector<int> partition(num_vertices, 1);
    for (std::uint32_t i = 0; i + 1 < num_vertices; ++i)
    {
        // 1 says that the next vertex shares the cell, 0 ends the cell: keys (0, 4), (0, 4), (0,
        // 7), (1, 3) give 1, 0, 0, 0.
        partition[i] = keys[labelling[i]] == keys[labelling[i + 1]] ? 1 : 0;
    }
    partition.back() = 0;

    DEFAULTOPTIONS_SPARSEGRAPH(options);
    options.getcanon = TRUE;
    // Makes nauty read `labelling` and `partition`; otherwise it would ignore the colours.
    options.defaultptn = FALSE;
    statsblk stats;
    std::vector<int> orbits(num_vertices);
    std::unique_ptr<sparsegraph, SparseGraphDeleter> canonical(new sparsegraph);
    SG_INIT(*canonical);
    sparsenauty(&input, labelling.data(), partition.data(), orbits.data(), &options, &stats, canonical.get());
    // nauty leaves neighbour lists unsorted, so without this equal graphs could give different
    // words.
    sortlists_sg(canonical.get());

    // Vertex i of the canonical graph is `labelling[i]`, which nauty keeps
    // within its cell: the keys along it are the cells with their sizes.
    for (std::uint32_t i = 0; i < num_vertices; ++i)
    {
        form.push_back(keys[labelling[i]].first);
        form.push_back(keys[labelling[i]].second);
    }
    for (std::uint32_t vertex = 0; vertex < num_vertices; ++vertex)
    {
        // The degree goes first to mark where the neighbour list ends.
        form.push_back(static_cast<std::uint32_t>(canonical->d[vertex]));
        for (int k = 0; k < canonical->d[vertex]; ++k)
        {
            form.push_back(static_cast<std::uint32_t>(canonical->e[canonical->v[vertex] + k]));
        }
    }
    return form;
}

}
