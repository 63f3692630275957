/*
 * Checks the certificates of colour refinement and of the Weisfeiler-Leman algorithm on graphs
 * small enough to work out by hand. ListGraph holds a graph as plain lists, and the specialization
 * of GraphReadAccess is the interface through which the algorithms read it. The tests compare
 * formatted certificates, so they pin the text format and the numbering of the colours as well as
 * the result.
 */
#include "graphs/certificates/color_refinement.hpp"
#include "graphs/certificates/vertex_coloring.hpp"
#include "graphs/certificates/weisfeiler_leman.hpp"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace
{
/// A graph with vertices 0 .. n-1 given by their property indices and out-lists.
struct ListGraph
{
    std::vector<std::uint32_t> properties;
    // Needs one list per vertex, empty for a vertex without out-edges, and targets below the
    // number of vertices.
    std::vector<std::vector<std::uint32_t>> successors;
};
}

template<>
struct talvo::graphs::GraphReadAccess<ListGraph>
{
    using VertexProperty = void;
    using Coloring = DenseVertexColoring;

    // A dense colouring of this size fits because the vertices are exactly 0 .. n-1.
    static Coloring make_coloring(const ListGraph&, const std::vector<std::uint32_t>& vertices) { return Coloring(vertices.size()); }
    // The indices are already dense, so the sorted list is the identity.
    static std::vector<std::uint32_t> sorted_vertex_indices(const ListGraph& graph)
    {
        std::vector<std::uint32_t> vertices(graph.properties.size());
        for (std::uint32_t v = 0; v < vertices.size(); ++v)
            vertices[v] = v;
        return vertices;
    }
    static std::uint32_t property_index(const ListGraph& graph, std::uint32_t vertex) { return graph.properties.at(vertex); }
    static std::uint32_t out_degree(const ListGraph& graph, std::uint32_t vertex) { return graph.successors.at(vertex).size(); }
    template<typename F>
    static void for_each_far_end(const ListGraph& graph, std::uint32_t vertex, F&& visit)
    {
        for (const auto target : graph.successors.at(vertex))
            visit(target);
    }
};

namespace
{
using talvo::graphs::WorkingMemoryError;
namespace color_refinement = talvo::graphs::color_refinement;
namespace weisfeiler_leman = talvo::graphs::weisfeiler_leman;

// Both vertices start with colour 0. In round one the target has signature (0, []) and the source
// (0, [0]); sorted, they become colours 0 and 1. Round two again yields two colours, so refinement
// stops with both rounds recorded.
TEST(CertificateAlgorithms, ColorRefinementOfOneEdgeBothWays)
{
    const ListGraph forward { { 0, 0 }, { { 1 }, {} } };
    EXPECT_EQ(fmt::format("{}", color_refinement::compute_certificate(forward)),
              "ColorRefinementCertificate(round_summaries=[[((0, []), 1), ((0, [0]), 1)], [((0, []), 1), ((1, [0]), 1)]], "
              "colors=[(0, 1), (1, 0)])");
    // Turning the edge round leaves the round summaries unchanged, as they hold no vertex numbers;
    // the colours swap between the vertices.
    const ListGraph backward { { 0, 0 }, { {}, { 0 } } };
    EXPECT_EQ(fmt::format("{}", color_refinement::compute_certificate(backward)),
              "ColorRefinementCertificate(round_summaries=[[((0, []), 1), ((0, [0]), 1)], [((0, []), 1), ((1, [0]), 1)]], "
              "colors=[(0, 0), (1, 1)])");
}

// Two vertices make four ordered pairs. Round one already tells all four apart, so round two
// cannot split them further and is the last.
TEST(CertificateAlgorithms, WeisfeilerLeman2OfOneEdge)
{
    const auto certificate = weisfeiler_leman::compute_certificate<2>(ListGraph { { 0, 0 }, { { 1 }, {} } });
    ASSERT_EQ(certificate.get_round_summaries().size(), 2);
    const auto& first = certificate.get_round_summaries().front();
    ASSERT_EQ(first.size(), 4);
    EXPECT_EQ(fmt::format("{}", first.front()), "((0, [[0, 0], [0, 0], [1, 2], [1, 2]]), 1)");
    EXPECT_EQ(certificate.get_round_summaries().back().size(), 4);
    EXPECT_EQ(fmt::format("{}", certificate.get_colors()), "[(0, 0), (1, 3), (2, 1), (3, 2)]");
}

// Without vertices there is still one round, with an empty summary. A single vertex keeps its one
// colour, so its first round is also its last.
TEST(CertificateAlgorithms, EmptyAndSingleVertexGraphs)
{
    EXPECT_EQ(fmt::format("{}", weisfeiler_leman::compute_certificate<3>(ListGraph {})),
              "WeisfeilerLeman3Certificate(round_summaries=[[]], colors=[])");
    EXPECT_EQ(fmt::format("{}", weisfeiler_leman::compute_certificate<2>(ListGraph { { 0 }, { {} } })),
              "WeisfeilerLeman2Certificate(round_summaries=[[((0, [[0, 0], [0, 0]]), 1)]], colors=[(0, 0)])");
}

TEST(CertificateAlgorithms, WorkingMemoryIsCheckedBeforeAllocating)
{
    // 2^22 vertices have 2^66 triples, more than 64 bits can count, so the estimate must saturate
    // instead of wrapping to a small number.
    EXPECT_EQ(weisfeiler_leman::working_memory_bytes<3>(1u << 22), UINT64_MAX);
    // 20000 vertices have 8 * 10^12 triples, terabytes even at one byte each, so the call has to
    // fail on its estimate.
    const ListGraph large { std::vector<std::uint32_t>(20000, 0), std::vector<std::vector<std::uint32_t>>(20000) };
    EXPECT_THROW(weisfeiler_leman::compute_certificate<3>(large), WorkingMemoryError);
}

}
