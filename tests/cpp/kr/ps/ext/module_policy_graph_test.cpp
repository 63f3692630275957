/*
 * Builds small policy graphs and checks cycle search, adjacency and the ordering of vertex labels.
 * The fixture turns a vertex count and a list of index pairs into a graph whose labels are views
 * into one repository. It stores no memory state or rule itself, so the views serve here as a
 * repository paired with an index. Edge indices follow the order of the input list, which lets the
 * expected cycles be written as positions in that list.
 */
#include "ext_policies.hpp"
#include "kr/ps/ext/termination.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

namespace module_policy_graph_test
{
using namespace talvo::kr::ps::ext::dl;

namespace
{
using Edge = std::pair<std::uint32_t, std::uint32_t>;

struct Fixture
{
    // The shared pointer taken from the temporary keeps the repository alive. The views in labels
    // and edges are built on it, so a test holds its fixture for as long as it uses the graph.
    std::shared_ptr<TerminationRepository> owner = ext_policies::Repositories().repository;

    const TerminationRepository& repository() const { return *owner; }

    ModulePolicyGraphVertexLabel label(std::uint64_t booleans, std::uint32_t memory_state) const
    {
        // The third member, the numerical values, starts at 0; a test that needs another value
        // sets it on the returned label.
        return { {}, booleans, 0, MemoryStateView(repository(), zub::Index<talvo::kr::ps::ext::MemoryState>(memory_state)) };
    }

    /// Vertex v labelled with v booleans in memory state 0; edge e labelled
    /// with rule variant e; `edges` grouped by source.
    ModulePolicyGraph graph(std::uint32_t num_vertices, const std::vector<Edge>& edges) const
    {
        return ModulePolicyGraph(talvo::graphs::source_major_fill,
                                 [&](ModulePolicyGraph::SourceMajorAppender& appender)
                                 {
                                     for (std::uint32_t vertex = 0; vertex < num_vertices; ++vertex)
                                     {
                                         // Using the vertex number as the booleans makes every
                                         // label different, as adding distinct vertices requires.
                                         // All vertices go in before the first edge, so both ends
                                         // of an edge already have an index.
                                         appender.add_distinct_vertex(label(vertex, 0));
                                     }
                                     for (std::uint32_t edge = 0; edge < edges.size(); ++edge)
                                     {
                                         const auto rule = zub::Index<talvo::kr::ps::Rule<talvo::kr::ExtFamilyTag>>(edge);
                                         appender.add_directed_edge(edges[edge].first, edges[edge].second, RuleVariantView(repository(), rule));
                                     }
                                 });
    }
};

struct CycleCase
{
    const char* name;
    std::uint32_t num_vertices;
    std::vector<Edge> edges;
    // Expected edge indices in path order; empty when the graph has no cycle.
    std::vector<talvo::graphs::EdgeIndex> cycle;
};

class ModulePolicyGraphCycles : public testing::TestWithParam<CycleCase>
{
};

TEST_P(ModulePolicyGraphCycles, FindEdgeCycleTakesTheFirstBackEdgeOfTheSearchFromVertexZero)
{
    const Fixture fixture;
    const auto& [name, num_vertices, edges, cycle] = GetParam();
    EXPECT_EQ(talvo::graphs::find_edge_cycle(fixture.graph(num_vertices, edges)), cycle) << name;
}

// With parallel edges the search takes edge 0 to vertex 1, and edge 1 already leads back to vertex
// 0, so the result is { 0, 1 } and edge 2 plays no part. In the last case vertex 0 has no edges,
// so the cycle is found from a later root.
INSTANTIATE_TEST_SUITE_P(Cases,
                         ModulePolicyGraphCycles,
                         testing::Values(CycleCase { "no edges", 3, {}, {} },
                                         CycleCase { "acyclic", 3, { { 0, 1 }, { 0, 2 }, { 1, 2 } }, {} },
                                         CycleCase { "loop on vertex 0 first", 2, { { 0, 0 }, { 0, 1 }, { 1, 0 } }, { 0 } },
                                         CycleCase { "parallel edges close the cycle", 2, { { 0, 1 }, { 1, 0 }, { 1, 0 } }, { 0, 1 } },
                                         CycleCase { "the cycle from root 0 wins", 4, { { 0, 1 }, { 1, 0 }, { 2, 3 }, { 3, 2 } }, { 0, 1 } },
                                         CycleCase { "later tree reaches the cycle", 3, { { 1, 2 }, { 2, 1 } }, { 0, 1 } }));

TEST(ModulePolicyGraph, RepeatedTargetsAreListedAndCountedTwiceAndLabelsAreStoredAsGiven)
{
    const Fixture fixture;
    const auto graph = fixture.graph(2, { { 0, 1 }, { 0, 1 }, { 1, 1 } });
    // Successors are listed once per edge, not once per target, so the two edges from 0 to 1 give
    // two entries and an out-degree of 2.
    EXPECT_EQ(graph.get_successor_indices(0), (std::vector<talvo::graphs::VertexIndex> { 1, 1 }));
    EXPECT_EQ(graph.get_out_degree(0), 2U);
    EXPECT_EQ(graph.get_out_degree(1), 1U);
    EXPECT_EQ(graph.get_vertex_property(1), fixture.label(1, 0));
    EXPECT_EQ(graph.get_edge_property(2).get_index().value, 2U);
}

TEST(ModulePolicyGraphVertexLabel, OrdersByBooleansNumericalsMemoryStateIndexThenRepository)
{
    // Two repositories of one factory, numbered 0 and 1.
    talvo::kr::ps::RepositoryFactory<talvo::kr::ExtFamilyTag> factory;
    const ext_policies::Repositories repositories;
    const Fixture one { factory.create(repositories.constructors) };
    const Fixture two { factory.create(repositories.constructors) };
    // The comparisons below that mix both repositories rely on this order, so the test stops here
    // if it doesn't hold.
    ASSERT_LT(one.repository().get_index(), two.repository().get_index());
    // The memory state's index decides before its repository does.
    EXPECT_LT(two.label(0, 0), one.label(0, 1));
    // With equal values and equal memory state index 5, the lower repository index makes the first
    // label smaller.
    EXPECT_LT(one.label(0, 5), two.label(0, 5));
    EXPECT_NE(one.label(0, 5), two.label(0, 5));
    EXPECT_EQ(one.label(3, 5), one.label(3, 5));
    // Values decide before the memory state, unsigned.
    EXPECT_LT(two.label(1, 0), one.label(~std::uint64_t { 0 }, 0));
    // The numerical values outrank the memory state: 0 with state 9 sorts before 1 with state 0.
    // The unsigned comparison above matters because all bits set would be -1 as a signed number
    // and sort below 1.
    auto numerical = one.label(0, 0);
    numerical.numerical_values = 1;
    EXPECT_LT(one.label(0, 9), numerical);
    EXPECT_EQ(three_way(one.label(0, 5), two.label(0, 5)), -1);
}

}
}
