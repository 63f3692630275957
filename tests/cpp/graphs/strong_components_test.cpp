/*
 * Runs the strong-components search with a callable that the search invokes as it goes. One test
 * counts the calls and checks that the result equals that of the plain search; the other throws
 * from the callable and checks that the exception reaches the caller. Both use the same ring of
 * 1000 vertices, whose single component is known beforehand.
 */
#include "graphs/bgl/static_graph_view.hpp"
#include "graphs/bgl/strong_components.hpp"
#include "graphs/static_graph.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <utility>
#include <vector>

namespace strong_components_test
{
using namespace talvo::graphs;

namespace
{
using Graph = StaticGraph<std::uint8_t, std::uint8_t>;

/// A ring of `num_vertices` vertices with a chord from every vertex to the
/// one two ahead: one component, twice as many edges as vertices.
Graph ring_with_chords(std::uint32_t num_vertices)
{
    return Graph(source_major_fill,
                 [&](Graph::SourceMajorAppender& appender)
                 {
                     for (std::uint32_t vertex = 0; vertex < num_vertices; ++vertex)
                     {
                         appender.add_vertex(0);
                     }
                     const auto label = appender.intern_edge_property(0);
                     for (std::uint32_t vertex = 0; vertex < num_vertices; ++vertex)
                     {
                         // The modulo closes the ring: with 1000 vertices, vertex 999 points to 0
                         // and 1.
                         appender.add_directed_edge_at(vertex, (vertex + 1) % num_vertices, label);
                         appender.add_directed_edge_at(vertex, (vertex + 2) % num_vertices, label);
                     }
                 });
}

struct Stopped
{
};
}

TEST(StrongComponents, StepsComeAtEveryEdgeAndGiveTheComponentsOfTheStepFreeSearch)
{
    const auto graph = ring_with_chords(1000);
    std::uint64_t steps = 0;
    const auto followed = bgl::strong_components(graph, [&] { ++steps; });
    // A lower bound, 2000 here, so steps beyond one per edge also pass.
    EXPECT_GE(steps, graph.get_num_edges());
    EXPECT_EQ(followed, bgl::strong_components(graph));
    EXPECT_EQ(followed.first, 1u);
}

TEST(StrongComponents, AnExceptionOfAStepStopsTheSearch)
{
    const auto graph = ring_with_chords(1000);
    std::uint64_t steps = 0;
    const auto stop_at_the_hundredth = [&]
    {
        if (++steps == 100)
        {
            throw Stopped {};
        }
    };
    EXPECT_THROW(bgl::strong_components(graph, stop_at_the_hundredth), Stopped);
    // The counter rises before the throw, so exactly 100 means no further step ran afterwards.
    EXPECT_EQ(steps, 100u);
}

}
