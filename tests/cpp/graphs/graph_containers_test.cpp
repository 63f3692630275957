/*
 * Checks the graph containers and the parts they are built from: index counters, property stores,
 * edge positions, builders, static graphs with their backward views, and dynamic graphs. Edges and
 * vertices refer to properties by position in a store that keeps each distinct property once. A
 * static graph lays its edges out row by row by source, either by freezing a builder or by letting
 * a callback fill it in that order, and much of the code compares the two ways. The last tests
 * cover moves, which must leave an empty, usable source, and the generation that marks
 * modifications.
 */
#include "graphs/backward_static_graph_view.hpp"
#include "graphs/bidirectional_static_graph.hpp"
#include "graphs/dot.hpp"
#include "graphs/dynamic_graph.hpp"
#include "graphs/edge_positions.hpp"
#include "graphs/graph_formatters.hpp"
#include "graphs/indices.hpp"
#include "graphs/property_store.hpp"
#include "graphs/static_graph.hpp"
#include "graphs/static_graph_builder.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace graph_containers_test
{
using namespace talvo::graphs;

namespace
{
using Builder = StaticGraphBuilder<std::string, std::string>;
using Static = StaticGraph<std::string, std::string>;
using Dynamic = DynamicGraph<std::string, std::string>;
using Bidirectional = BidirectionalStaticGraph<std::string, std::string>;

/// Stands for a container that nothing changes while its store searches.
const std::uint64_t fixed_generation = 0;
// The store tests pass this guard to their searches. The generation it is made from is a constant,
// so no search can find its container changed.
const ModificationGuard unchanged(fixed_generation);

// Copies the offsets into a vector that can be compared with a literal. Row v of the edges runs
// from offset v up to offset v + 1, so there is one offset more than there are vertices.
std::vector<std::uint32_t> offsets_of(const Static& graph)
{
    const auto offsets = graph.get_out_edge_offsets();
    return { offsets.begin(), offsets.end() };
}

// The edges get the indices 0 for "a", 1 for "b" and 2 for "c". Vertex 2 has two in-edges and
// vertex 1 has none, which the expected values of the backward views and of the moves rely on.
Builder make_builder()
{
    Builder builder;
    builder.add_vertex("zero");
    builder.add_vertex("one");
    builder.add_vertex("two");
    builder.add_directed_edge(0, 2, "a");
    builder.add_directed_edge(1, 2, "b");
    builder.add_directed_edge(2, 0, "c");
    return builder;
}
}

TEST(GraphIndices, CountersStopBeforeTheSentinel)
{
    // The last index that may be handed out. Taking it brings the counter to missing_index,
    // 0xFFFFFFFF, which no vertex or edge may have, and a refused call leaves the counter there
    // instead of wrapping to 0.
    std::uint32_t counter = 0xFFFFFFFE;
    EXPECT_EQ(take_fresh_index(counter, "Vertex"), 0xFFFFFFFEu);
    EXPECT_THROW(take_fresh_index(counter, "Vertex"), std::length_error);
    EXPECT_EQ(counter, missing_index);

    std::vector<std::uint32_t> free_indices { 7 };
    // A freed index is used before the counter is asked, so 7 comes out although the counter is
    // spent. The second call finds the list empty and fails.
    EXPECT_EQ(take_index(free_indices, counter, "Edge"), 7u);
    EXPECT_THROW(take_index(free_indices, counter, "Edge"), std::length_error);

    // The arguments are the counter, the number of free indices and the number needed. At
    // 0xFFFFFFFD two fresh indices remain; at 0xFFFFFFFE only one does, so two can be had only
    // with a free index to help; at 0xFFFFFFFF both must be free ones.
    EXPECT_NO_THROW(require_fresh_indices(0xFFFFFFFD, 0, 2, "Edge"));
    EXPECT_THROW(require_fresh_indices(0xFFFFFFFE, 0, 2, "Edge"), std::length_error);
    EXPECT_NO_THROW(require_fresh_indices(0xFFFFFFFE, 1, 2, "Edge"));
    EXPECT_NO_THROW(require_fresh_indices(0xFFFFFFFF, 2, 2, "Edge"));
}

TEST(PropertyStore, InternsEachDistinctPropertyOnceAndRestartsAfterRelease)
{
    PropertyStore<std::string> store;
    // The result pairs the property's position with whether it was added just now.
    EXPECT_EQ(store.intern("a", unchanged), std::pair(0u, true));
    EXPECT_EQ(store.intern("b", unchanged), std::pair(1u, true));
    EXPECT_EQ(store.intern("a", unchanged), std::pair(0u, false));
    for (int i = 0; i < 1000; ++i)
    {
        store.intern(std::to_string(i), unchanged);
    }
    // "a" and "b" hold positions 0 and 1, so the number i sits at i + 2 and "999" at 1001.
    EXPECT_EQ(store.intern("999", unchanged).first, 1001u);
    EXPECT_EQ(store[1], "b");

    PropertyStore<std::string> moved(std::move(store));
    EXPECT_EQ(moved.intern("b", unchanged), std::pair(1u, false));
    EXPECT_EQ(store.size(), 0u);
    // The moved-from store has to forget its search entries along with its properties: a leftover
    // entry would report "b" at position 1 of a store that is empty.
    EXPECT_EQ(store.intern("b", unchanged), std::pair(0u, true));

    const auto released = moved.release();
    EXPECT_EQ(released.size(), 1002u);
    EXPECT_EQ(moved.size(), 0u);
    // Releasing the properties empties the search as well, so "b" is new again and takes position
    // 0.
    EXPECT_EQ(moved.intern("b", unchanged), std::pair(0u, true));
}

TEST(PropertyStore, PropertiesAppendedWithoutASearchAreFoundByLaterSearches)
{
    PropertyStore<std::string> store;
    EXPECT_EQ(store.intern("a", unchanged), std::pair(0u, true));
    for (int i = 0; i < 100; ++i)
    {
        // Appending does not look for an equal property; the caller must know that there is none.
        // "a" holds position 0, so the number i goes to i + 1.
        EXPECT_EQ(store.append_distinct(std::to_string(i)), static_cast<std::uint32_t>(i + 1));
    }
    // The search has to take in what was appended since the last one, or "57" would be stored a
    // second time instead of being found at 58.
    EXPECT_EQ(store.intern("57", unchanged), std::pair(58u, false));
    EXPECT_EQ(store.append_distinct("z"), 101u);
    EXPECT_EQ(store.intern("z", unchanged), std::pair(101u, false));
    EXPECT_EQ(store.intern("a", unchanged), std::pair(0u, false));
    EXPECT_EQ(store.intern("new", unchanged), std::pair(102u, true));

    PropertyStore<std::string> copy;
    std::vector<std::uint32_t> copied;
    copy.append_distinct("57");
    // Position 0 of the source, "a", lands at position 1 of the copy, because "57" is there
    // already. Positions belong to one store and change on the way to another.
    EXPECT_EQ(copy.copy_from(store, 0, copied, unchanged), 1u);
    EXPECT_EQ(copy.intern("57", unchanged), std::pair(0u, false));
}

TEST(BackwardStaticGraphView, IndexesInEdgesByTarget)
{
    const Static graph(make_builder());
    const BackwardStaticGraphView<Static> view(graph);
    // In-edges are grouped by target and keep edge order within a group: edge 2 enters vertex 0,
    // nothing enters vertex 1, and edges 0 and 1 enter vertex 2. The empty group shows as the
    // repeated offset 1.
    EXPECT_EQ(view.get_in_edges(), (std::vector<std::uint32_t> { 2, 0, 1 }));
    EXPECT_EQ(view.get_in_edge_offsets(), (std::vector<std::uint32_t> { 0, 1, 1, 3 }));

    const Static empty;
    const BackwardStaticGraphView<Static> empty_view(empty);
    EXPECT_TRUE(empty_view.get_in_edges().empty());
    // Even without vertices the closing offset is there, so the number of offsets stays one above
    // the number of vertices.
    EXPECT_EQ(empty_view.get_in_edge_offsets(), std::vector<std::uint32_t> { 0 });
}

TEST(StaticGraph, EmptyGraphHasOneOffset)
{
    EXPECT_EQ(offsets_of(Static()), std::vector<std::uint32_t> { 0 });
    Builder vertices_only;
    vertices_only.add_vertex("x");
    vertices_only.add_vertex("y");
    EXPECT_EQ(offsets_of(Static(vertices_only)), (std::vector<std::uint32_t> { 0, 0, 0 }));
}

namespace
{
/// What a static graph holds, property positions included.
struct Frozen
{
    std::vector<std::uint32_t> offsets;
    std::vector<std::uint32_t> vertex_properties;
    std::vector<std::vector<std::uint32_t>> edges;  ///< source, target, property position
    std::vector<std::string> vertex_store;
    std::vector<std::string> edge_store;

    // Compares positions as well as values, so two graphs with the same labels stored in a
    // different order count as different.
    friend bool operator==(const Frozen&, const Frozen&) = default;
};

Frozen frozen(const Static& graph)
{
    Frozen result { .offsets = offsets_of(graph) };
    for (const auto& vertex : graph.get_vertex_records())
        result.vertex_properties.push_back(vertex.property_index);
    for (const auto& edge : graph.get_edge_records())
        result.edges.push_back({ edge.source, edge.target, edge.property_index });
    for (std::uint32_t position = 0; position < graph.get_vertex_properties().size(); ++position)
        result.vertex_store.push_back(graph.get_vertex_properties()[position]);
    for (std::uint32_t position = 0; position < graph.get_edge_properties().size(); ++position)
        result.edge_store.push_back(graph.get_edge_properties()[position]);
    return result;
}
}

TEST(StaticGraph, FreezingNumbersPropertiesInSourceMajorOrder)
{
    // The builder meets "b" first; the frozen graph meets "a" first.
    Builder builder;
    builder.add_vertex("p");
    builder.add_vertex("q");
    builder.add_vertex("p");
    builder.add_directed_edge(1, 0, "b");
    builder.add_directed_edge(0, 1, "a");
    builder.add_directed_edge(1, 1, "b");
    builder.add_directed_edge(0, 0, "c");
    // Rows come in order of source, and each row keeps the builder's order: "a" and "c" leave
    // vertex 0, then both "b" edges leave vertex 1. Positions are given at first meeting along
    // that order, hence a 0, c 1, b 2. Vertex 2 has no out-edges, so the last offset repeats.
    const Frozen expected { .offsets = { 0, 2, 4, 4 },
                            .vertex_properties = { 0, 1, 0 },
                            .edges = { { 0, 1, 0 }, { 0, 0, 1 }, { 1, 0, 2 }, { 1, 1, 2 } },
                            .vertex_store = { "p", "q" },
                            .edge_store = { "a", "c", "b" } };
    EXPECT_EQ(frozen(Static(builder)), expected);
}

TEST(StaticGraph, FillingInPlaceEqualsFreezingABuilderOfTheSameCalls)
{
    // Generic, so that the same calls run on a builder and on an appender. The sources 0, 0, 2, 2
    // never step back, as filling in place requires.
    const auto calls = [](auto& graph)
    {
        graph.add_vertex("p");
        graph.add_vertex("q");
        graph.add_vertex("p");
        graph.add_vertex("r");
        graph.add_directed_edge(0, 2, "x");
        graph.add_directed_edge(0, 0, "y");
        graph.add_directed_edge(2, 1, "x");
        graph.add_directed_edge(2, 2, "z");
    };
    Builder builder;
    calls(builder);
    const Static filled(source_major_fill, [&](Static::SourceMajorAppender& appender) { calls(appender); });
    EXPECT_EQ(frozen(filled), frozen(Static(builder)));
    // Vertices 1 and 3 have no out-edges; their rows are the empty spans from 2 to 2 and from 4 to
    // 4.
    EXPECT_EQ(offsets_of(filled), (std::vector<std::uint32_t> { 0, 2, 2, 4, 4 }));

    const Bidirectional both(source_major_fill, [&](Static::SourceMajorAppender& appender) { calls(appender); });
    EXPECT_EQ(frozen(both.get_forward_graph()), frozen(filled));
    EXPECT_EQ(both.get_backward_graph().get_in_edge_offsets(), BackwardStaticGraphView<Static>(filled).get_in_edge_offsets());

    // Distinct vertices and edges by stored property positions give the same graph.
    const Static by_positions(source_major_fill,
                              [](Static::SourceMajorAppender& appender)
                              {
                                  appender.add_distinct_vertex("p");
                                  appender.add_distinct_vertex("q");
                                  // This vertex repeats "p", so it has to go through the searching
                                  // call, which must find the "p" that was added without a search
                                  // and give it position 0 again.
                                  appender.add_vertex("p");
                                  appender.add_distinct_vertex("r");
                                  const auto x = appender.intern_edge_property("x");
                                  appender.add_directed_edge_at(0, 2, x);
                                  appender.add_directed_edge(0, 0, "y");
                                  appender.add_directed_edge_at(2, 1, appender.intern_edge_property("x"));
                                  appender.add_directed_edge(2, 2, "z");
                              });
    EXPECT_EQ(frozen(by_positions), frozen(filled));
    EXPECT_EQ(by_positions.get_vertex_properties().size(), 3u);
    EXPECT_EQ(by_positions.get_edge_properties().size(), 3u);

    // Edge properties known to be new take the positions that interning gives them, and a later
    // search finds them.
    Builder distinct_calls;
    distinct_calls.add_vertex("p");
    distinct_calls.add_vertex("q");
    distinct_calls.add_directed_edge(0, 1, "x");
    distinct_calls.add_directed_edge(0, 0, "y");
    distinct_calls.add_directed_edge(1, 1, "z");
    distinct_calls.add_directed_edge(1, 0, "x");
    const Static distinct(source_major_fill,
                          [](Static::SourceMajorAppender& appender)
                          {
                              appender.add_distinct_vertex("p");
                              appender.add_distinct_vertex("q");
                              const auto x = appender.add_distinct_edge_property("x");
                              const auto y = appender.add_distinct_edge_property("y");
                              // Adds a whole row in one call; targets and positions are matched
                              // pairwise, giving 0 to 1 with "x" and 0 to 0 with "y".
                              appender.add_directed_edges_at(0, std::vector<VertexIndex> { 1, 0 }, std::vector<std::uint32_t> { x, y });
                              appender.add_directed_edge_at(1, 1, appender.add_distinct_edge_property("z"));
                              // "x" was added without a search, yet this search must find it.
                              // Otherwise the next edge would store it twice and the graph would
                              // differ from the frozen one.
                              EXPECT_EQ(appender.intern_edge_property("x"), x);
                              appender.add_directed_edge(1, 0, "x");
                          });
    EXPECT_EQ(frozen(distinct), frozen(Static(distinct_calls)));

    // A refused edge stores nothing.
    const Static refused(source_major_fill,
                         [](Static::SourceMajorAppender& appender)
                         {
                             appender.add_vertex("p");
                             // Vertex 1 does not exist. The exception is caught inside the
                             // callback, so the graph is still completed, and the end points must
                             // have been checked before "never" was stored for its property count
                             // to stay 0.
                             EXPECT_THROW(appender.add_directed_edge(0, 1, "never"), std::out_of_range);
                         });
    EXPECT_EQ(refused.get_edge_properties().size(), 0u);

    const auto backwards = [](Static::SourceMajorAppender& appender)
    {
        appender.add_vertex("p");
        appender.add_vertex("q");
        // Once row 1 has an edge, row 0 is closed: the next edge, from source 0, is refused as an
        // invalid argument, and the exception leaves the constructor.
        appender.add_directed_edge(1, 0, "x");
        appender.add_directed_edge(0, 1, "x");
    };
    EXPECT_THROW(Static(source_major_fill, backwards), std::invalid_argument);
    const auto missing_vertex = [](Static::SourceMajorAppender& appender)
    {
        appender.add_vertex("p");
        appender.add_directed_edge(0, 1, "x");
    };
    EXPECT_THROW(Static(source_major_fill, missing_vertex), std::out_of_range);
}

namespace
{
/// Checks every way a static graph tells an edge's source against the rows
/// the edges were added to, and the backward view's successors likewise.
void expect_sources_of_rows(const Static& graph)
{
    const Bidirectional::BackwardGraph backward(graph);
    // Filled while walking the sources upwards, so each list holds a vertex's predecessors in edge
    // order. The backward view has to return them in the same order, with a predecessor repeated
    // for parallel edges.
    std::vector<std::vector<VertexIndex>> predecessors(graph.get_num_vertices());
    for (VertexIndex vertex = 0; vertex < graph.get_num_vertices(); ++vertex)
    {
        for (const auto edge : graph.get_out_edge_indices(vertex))
        {
            ASSERT_EQ(graph.get_source(edge), vertex) << "edge " << edge;
            ASSERT_EQ(graph.get_edge(edge).source, vertex);
            predecessors[graph.get_target(edge)].push_back(vertex);
        }
    }
    EdgeIndex edge = 0;
    for (const auto& record : graph.get_edge_records())
    {
        // The records carry no index here; the running count relies on their coming in index order
        // from 0.
        ASSERT_EQ(record.source, graph.get_source(edge++));
    }
    for (VertexIndex vertex = 0; vertex < graph.get_num_vertices(); ++vertex)
    {
        ASSERT_EQ(backward.get_successor_indices(vertex), predecessors[vertex]);
    }
    // The first index past the end, which is 0 for a graph without edges, must be refused and not
    // be put into the last row.
    EXPECT_THROW(graph.get_source(static_cast<EdgeIndex>(graph.get_num_edges())), std::out_of_range);
}

/// A graph filled in place whose vertex v has `degrees[v]` out-edges, added
/// one by one for odd vertices and in one call for even ones.
Static graph_of_degrees(const std::vector<std::uint32_t>& degrees)
{
    return Static(source_major_fill,
                  [&](Static::SourceMajorAppender& appender)
                  {
                      for (std::size_t vertex = 0; vertex < degrees.size(); ++vertex)
                          appender.add_vertex(std::to_string(vertex));
                      for (VertexIndex source = 0; source < degrees.size(); ++source)
                      {
                          // Skipped before the label is interned: a graph without edges must store
                          // no edge property, or it would differ from the frozen builder, which
                          // never meets the label.
                          if (degrees[source] == 0)
                              continue;
                          const auto label = appender.intern_edge_property("e");
                          std::vector<VertexIndex> targets;
                          // Targets run upwards from source * 7 and wrap at the number of
                          // vertices. With 11 vertices, source 5 begins at 35 % 11 = 2, and its 40
                          // edges go round more than three times, so parallel edges are covered
                          // too.
                          for (std::uint32_t i = 0; i < degrees[source]; ++i)
                              targets.push_back((source * 7 + i) % static_cast<VertexIndex>(degrees.size()));
                          if (source % 2 == 1)
                          {
                              for (const auto target : targets)
                                  appender.add_directed_edge_at(source, target, label);
                          }
                          else
                          {
                              appender.add_directed_edges_at(source, targets, std::vector<std::uint32_t>(targets.size(), label));
                          }
                      }
                  });
}
}

TEST(StaticGraph, EdgeSourcesFollowFromTheRowsWhateverTheirLengths)
{
    // The fixed seed gives the same degrees on each run, so a failure can be repeated.
    std::mt19937 random(5);
    std::vector<std::uint32_t> sparse(3000, 0);
    // One edge at each 37th vertex: 82 edges, from vertex 0 to vertex 2997, with 36 empty rows
    // between neighbours.
    for (std::size_t vertex = 0; vertex < sparse.size(); vertex += 37)
        sparse[vertex] = 1;
    std::vector<std::uint32_t> mixed(5000);
    // The first draw leaves about a third of the rows empty; the second gives the others 0 to 20
    // edges.
    for (auto& degree : mixed)
        degree = random() % 3 == 0 ? 0 : random() % 21;
    const std::vector<std::vector<std::uint32_t>> cases {
        {},                                      // no vertices
        { 0, 0, 0 },                             // no edges
        { 5 },                                   // one row
        { 0, 3, 0, 0, 0, 40, 0, 1, 0, 16, 0 },  // empty rows around rows of one to several blocks
        sparse,                                  // many empty rows within a block
        mixed,
    };
    for (const auto& degrees : cases)
    {
        SCOPED_TRACE(degrees.size());
        const auto filled = graph_of_degrees(degrees);
        ASSERT_EQ(filled.get_num_vertices(), degrees.size());
        expect_sources_of_rows(filled);

        // Freezing a builder that received the edges out of source order.
        Builder builder;
        for (std::size_t vertex = 0; vertex < degrees.size(); ++vertex)
            builder.add_vertex(std::to_string(vertex));
        // Walks the sources from the last to 0. The comparison comes before the decrement takes
        // effect, so the body sees size - 1 first, and with no vertices it does not run at all.
        // Edges within a row keep their order, which is what lets the frozen graph equal the
        // filled one.
        for (VertexIndex source = static_cast<VertexIndex>(degrees.size()); source-- > 0;)
            for (const auto edge : filled.get_out_edge_indices(source))
                builder.add_directed_edge(source, filled.get_target(edge), "e");
        const Static frozen_graph(builder);
        expect_sources_of_rows(frozen_graph);
        EXPECT_EQ(frozen(frozen_graph), frozen(filled));
    }
}

TEST(EdgePositions, WidenOnceAPositionNeedsMoreThanSixteenBits)
{
    EdgePositions positions;
    // The first argument is the total number of positions to hold, not the number to add, and the
    // second is the largest value to come. 0xFFFF still fits in sixteen bits, so the storage stays
    // narrow.
    positions.make_room(2, 0xFFFF);
    positions.push_back(7);
    positions.push_back(0xFFFF);
    EXPECT_FALSE(positions.is_wide());
    const std::vector<std::uint32_t> wide { 3, 0x10000, 0xFFFFFFFF };
    // Two positions are stored and three follow, hence 5. The largest of the new ones decides the
    // width before they are appended, and widening must carry 7 and 0xFFFF over unchanged.
    positions.make_room(5, EdgePositions::largest(wide));
    EXPECT_TRUE(positions.is_wide());
    positions.append(wide);
    ASSERT_EQ(positions.size(), 5u);
    EXPECT_EQ(std::vector<std::uint32_t>({ positions[0], positions[1], positions[2], positions[3], positions[4] }),
              (std::vector<std::uint32_t> { 7, 0xFFFF, 3, 0x10000, 0xFFFFFFFF }));
    EdgePositions moved(std::move(positions));
    EXPECT_EQ(moved[4], 0xFFFFFFFFu);
    EXPECT_EQ(positions.size(), 0u);
    // Both a move and a clear bring the storage back to narrow, so a container used again starts
    // out small.
    EXPECT_FALSE(positions.is_wide());
    moved.clear();
    EXPECT_FALSE(moved.is_wide());
}

TEST(StaticGraph, RowsGrowingPastARemapAndWideningKeepEveryEdge)
{
    // Over a million edges with one label put the rows into mappings of their
    // own, grown by remapping; then 65,537 more labels widen the positions.
    constexpr VertexIndex num_vertices = 100000;
    constexpr std::uint32_t num_shared = 1200000;
    // With the shared label at position 0, the distinct ones take 1 to 65537; the last two of them
    // no longer fit in sixteen bits, so the widening comes when nearly all edges are already
    // stored.
    constexpr std::uint32_t num_distinct = 65537;
    const auto target_of = [](std::uint64_t edge) { return static_cast<VertexIndex>((edge * 2654435761u) % num_vertices); };
    // Spreads the 1,265,537 edges evenly over the vertices, about 12 or 13 to a row. The result
    // never decreases as the edge number grows, as the appender requires, and ends at 99999. The
    // 64-bit parameter matters: the product goes beyond 10^11.
    const auto source_of = [](std::uint64_t edge) { return static_cast<VertexIndex>(edge * num_vertices / (num_shared + num_distinct)); };
    const Static graph(source_major_fill,
                       [&](Static::SourceMajorAppender& appender)
                       {
                           for (VertexIndex vertex = 0; vertex < num_vertices; ++vertex)
                               appender.add_distinct_vertex(std::to_string(vertex));
                           const auto shared = appender.intern_edge_property("shared");
                           for (std::uint64_t edge = 0; edge < num_shared + num_distinct; ++edge)
                           {
                               const auto position = edge < num_shared ? shared : appender.intern_edge_property(std::to_string(edge));
                               appender.add_directed_edge_at(source_of(edge), target_of(edge), position);
                           }
                       });
    ASSERT_EQ(graph.get_num_edges(), num_shared + num_distinct);
    ASSERT_EQ(graph.get_edge_properties().size(), num_distinct + 1);
    for (EdgeIndex edge = 0; edge < graph.get_num_edges(); ++edge)
    {
        const auto record = graph.get_edge(edge);
        ASSERT_EQ(record.source, source_of(edge));
        ASSERT_EQ(record.target, target_of(edge));
        // Edge 1200000 is the first with a label of its own and has position 1; the last edge,
        // 1265536, has position 65537.
        ASSERT_EQ(record.property_index, edge < num_shared ? 0u : edge - num_shared + 1);
    }
    EXPECT_EQ(graph.get_edge_property(num_shared + num_distinct - 1), std::to_string(num_shared + num_distinct - 1));
    // Freezing a builder of as many labels reserves wide positions at once.
    Builder builder;
    builder.add_vertex("v");
    for (std::uint32_t label = 0; label < num_distinct; ++label)
        builder.add_directed_edge(0, 0, std::to_string(label));
    const Static frozen_graph(builder);
    // Here no label comes before the distinct ones, so the last is at 65536, the only position
    // that needs more than sixteen bits.
    EXPECT_EQ(frozen_graph.get_edge(num_distinct - 1).property_index, num_distinct - 1);
    EXPECT_EQ(frozen_graph.get_edge_property(num_distinct - 1), std::to_string(num_distinct - 1));
}

TEST(GraphMoves, MovedGraphsKeepTheirPropertiesReadableAndLeaveAnEmptySource)
{
    auto builder = make_builder();
    const auto builder_text = to_dot(builder, "G");
    Builder moved_builder(std::move(builder));
    EXPECT_EQ(to_dot(moved_builder, "G"), builder_text);
    // Records point back at their graph. After the move they must name the new builder, since the
    // old one no longer holds their properties.
    EXPECT_EQ(moved_builder.get_vertex_records()[1].graph, &moved_builder);
    EXPECT_EQ(builder.get_num_vertices(), 0u);
    // The source stays usable and numbers its vertices from 0 again, so nothing of the old
    // counters or properties may remain in it.
    EXPECT_EQ(builder.add_vertex("again"), 0u);
    EXPECT_EQ(builder.get_vertex_property(0), "again");

    Static graph(moved_builder);
    const auto static_text = to_dot(graph, "G");
    Static moved_graph(std::move(graph));
    EXPECT_EQ(to_dot(moved_graph, "G"), static_text);
    EXPECT_EQ(moved_graph.get_edge_property(2), "c");
    EXPECT_EQ(graph.get_num_vertices(), 0u);
    // The moved-from graph has to regain its single offset 0; with no offsets at all it would not
    // be a valid empty graph.
    EXPECT_EQ(offsets_of(graph), std::vector<std::uint32_t> { 0 });

    Dynamic dynamic;
    dynamic.add_vertex("p");
    dynamic.add_vertex("q");
    dynamic.add_directed_edge(0, 1, "e");
    const auto generation = dynamic.get_generation();
    Dynamic moved_dynamic(std::move(dynamic));
    EXPECT_EQ(moved_dynamic.get_vertex_property(1), "q");
    EXPECT_EQ(moved_dynamic.get_edge(0).get_property(), "e");
    // Being moved from counts as a modification of the source: whoever remembers its earlier
    // generation can tell that its contents are gone.
    EXPECT_NE(dynamic.get_generation(), generation);
    EXPECT_EQ(dynamic.get_num_vertices(), 0u);
    EXPECT_EQ(dynamic.add_vertex("fresh"), 0u);
}

TEST(GraphMoves, BidirectionalMoveRebuildsBothViews)
{
    Bidirectional graph(make_builder());
    Bidirectional moved(std::move(graph));
    EXPECT_EQ(fmt::format("{}", moved), to_dot(moved.get_forward_graph(), "G"));
    EXPECT_EQ(fmt::format("{}", moved.get_backward_graph()), to_dot(moved.get_backward_graph(), "G"));
    // The backward view refers to a forward graph. Taken over as it was, it would still refer to
    // the source's, so the move has to make a view on the new object's own graph.
    EXPECT_EQ(&moved.get_backward_graph().get_graph(), &moved.get_forward_graph());
    // Going backwards, the successors of vertex 2 are the sources of its in-edges "a" and "b".
    EXPECT_EQ(moved.get_backward_graph().get_successor_indices(2), (std::vector<std::uint32_t> { 0, 1 }));
    EXPECT_EQ(moved.get_backward_graph().get_edge_property(0), "a");
    // The source's view now matches its empty graph instead of indexing edges that moved away.
    EXPECT_EQ(graph.get_backward_graph().get_num_edges(), 0u);
    EXPECT_TRUE(graph.get_backward_graph().get_in_edges().empty());
    EXPECT_THROW(graph.get_backward_graph().get_out_edge_indices(0), std::out_of_range);
}

TEST(DynamicGraph, GenerationChangesWithEveryModification)
{
    Dynamic graph;
    auto last = graph.get_generation();
    // Takes the new generation as the next one to compare with, so each step is checked against
    // the step just before it.
    const auto expect_changed = [&]
    {
        EXPECT_NE(graph.get_generation(), last);
        last = graph.get_generation();
    };
    graph.add_vertex("v");
    expect_changed();
    graph.add_directed_edge(0, 0, "e");
    expect_changed();
    graph.add_undirected_edge(0, 0, "u");
    expect_changed();
    graph.remove_edge(0);
    expect_changed();
    // The undirected loop still hangs on the vertex, so this removal covers a vertex that has an
    // edge.
    graph.remove_vertex(0);
    expect_changed();
    graph.clear();
    expect_changed();
    // The cleared graph has no vertex 0. The refusal must come before anything is counted as a
    // modification, so the generation stays as it was.
    EXPECT_THROW(graph.remove_vertex(0), std::out_of_range);
    EXPECT_EQ(graph.get_generation(), last);
}
}
