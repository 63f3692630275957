#include "datasets/equivalence_graph_generation.hpp"
#include "datasets/errors.hpp"

#include "datasets/color_repository_factory.hpp"
#include "equivalence/canonical_form.hpp"
#include "equivalence/color_refinement.hpp"
#include "equivalence/object_graph.hpp"
#include "foundation/hash.hpp"
#include "foundation/stop_poll.hpp"
#include "graphs/edge_rows.hpp"
#include "state_space_expansion.hpp"

#include <boost/unordered/unordered_flat_map.hpp>
#include <boost/unordered/unordered_flat_set.hpp>

#include <optional>
#include <span>
#include <vector>

namespace talvo::datasets
{

namespace
{
/// The class of every state, by state graph and vertex; classes are numbered
/// in order of their first state.
using StateClasses = std::vector<std::vector<std::uint32_t>>;

struct WordsHash
{
    std::size_t operator()(const std::vector<std::uint32_t>& words) const noexcept { return zub::hash_words(words); }
};

/// The components of every context, taken before anything runs; throws
/// `std::invalid_argument` for a context that is missing or not complete.
template<typename T>
std::vector<ExpansionComponents<T>> components_of(const std::vector<std::shared_ptr<TaskSearchContext<T>>>& contexts)
{
    std::vector<ExpansionComponents<T>> components;
    components.reserve(contexts.size());
    for (const auto& context : contexts)
    {
        if (!context)
        {
            throw_task_search_context_incomplete();
        }
        components.emplace_back(*context);
    }
    return components;
}

template<typename T>
StateClasses identity_classes(const std::vector<StateGraphGenerationResult<T>>& results)
{
    StateClasses classes;
    std::uint32_t next = 0;
    for (const auto& result : results)
    {
        auto& of_graph = classes.emplace_back(result.graph->get_forward_graph().get_num_vertices());
        for (auto& state_class : of_graph)
        {
            state_class = next++;
        }
    }
    return classes;
}

/// The states seen so far with one certificate. A class's object graph is
/// kept until a second state with its certificate asks for its canonical
/// form; a state alone with its certificate never reaches nauty.
struct Candidate
{
    std::uint32_t state_class;
    ObjectGraph graph;
    std::vector<std::uint32_t> colors;
    std::optional<std::vector<std::uint32_t>> form;

    const std::vector<std::uint32_t>& canonical()
    {
        if (!form)
        {
            form = canonical_form(graph, colors);
            graph = {};
            colors = {};
        }
        return *form;
    }
};

/// States are equivalent when their object graphs are isomorphic: colour
/// refinement sorts them by certificate, and among equal certificates nauty's
/// canonical forms decide. `poll` is polled before each state and before
/// each canonical form, where nothing of the colour repository or of nauty
/// is in use.
template<typename T>
StateClasses isomorphism_classes(const std::vector<ExpansionComponents<T>>& components,
                                 const std::vector<StateGraphGenerationResult<T>>& results,
                                 ColorRepository& repository,
                                 zub::StopPoll& poll)
{
    StateClasses classes;
    std::uint32_t next = 0;
    boost::unordered_flat_map<std::vector<std::uint32_t>, std::vector<Candidate>, WordsHash> by_certificate;
    for (std::size_t i = 0; i < results.size(); ++i)
    {
        ObjectGraphFactory<T> factory(*components[i].task, repository);
        const auto& state_graph = results[i].graph->get_forward_graph();
        auto& of_graph = classes.emplace_back(state_graph.get_num_vertices());
        for (std::uint32_t vertex = 0; vertex < state_graph.get_num_vertices(); ++vertex)
        {
            poll.poll();
            auto graph = factory.make(state_graph.get_vertex_property(vertex).state);
            auto coloring = refine_colors(graph, repository);
            auto& candidates = by_certificate[std::move(coloring.certificate)];
            if (candidates.empty())
            {
                candidates.push_back(Candidate { next++, std::move(graph), std::move(coloring.colors), std::nullopt });
                of_graph[vertex] = candidates.back().state_class;
                continue;
            }
            poll.poll();
            const auto form = canonical_form(graph, coloring.colors);
            std::optional<std::uint32_t> found;
            for (auto& candidate : candidates)
            {
                if (!candidate.form)
                {
                    poll.poll();
                }
                if (candidate.canonical() == form)
                {
                    found = candidate.state_class;
                    break;
                }
            }
            if (!found)
            {
                candidates.push_back(Candidate { next++, {}, {}, form });
                found = candidates.back().state_class;
            }
            of_graph[vertex] = *found;
        }
    }
    return classes;
}

using QuotientAppender = EquivalenceGraph::ForwardGraph::SourceMajorAppender;

/// Whether the classes never decrease from state to state, the state graphs
/// taken in turn: the classes' edges then come source-major in the order in
/// which the state graphs' edges come.
bool classes_never_decrease(const StateClasses& classes)
{
    std::uint32_t last = 0;
    for (const auto& of_graph : classes)
    {
        for (const auto state_class : of_graph)
        {
            if (state_class < last)
            {
                return false;
            }
            last = state_class;
        }
    }
    return true;
}

/// One vertex per class, labelled with its first state; each label names
/// one state, so the vertices' labels are distinct.
void add_class_vertices(const StateClasses& classes, QuotientAppender& graph, zub::StopPoll& poll)
{
    for (std::uint32_t i = 0; i < classes.size(); ++i)
    {
        for (std::uint32_t vertex = 0; vertex < classes[i].size(); ++vertex)
        {
            poll.tick();
            if (classes[i][vertex] == graph.get_num_vertices())
            {
                graph.add_distinct_vertex(EquivalenceVertexLabel { .state_graph_index = i, .state_vertex_index = vertex });
            }
        }
    }
}

/// The edges between classes that one state's out-edges give.
struct ClassEdgeRow
{
    std::vector<graphs::VertexIndex> targets;
    std::vector<EquivalenceEdgeLabel> labels;
};

/// Calls `visit(source, row)` for every state, the state graphs in turn,
/// with its class and the edges between the classes of the ends of its
/// out-edges, in edge order: all of them, or, when `first_edge_per_pair`,
/// those that join a pair of classes first. `poll` ticks per state graph
/// edge.
template<typename T, typename Visit>
void for_each_class_edge_row(const std::vector<StateGraphGenerationResult<T>>& results,
                             const StateClasses& classes,
                             bool first_edge_per_pair,
                             zub::StopPoll& poll,
                             Visit&& visit)
{
    boost::unordered_flat_set<std::uint64_t> connected;
    ClassEdgeRow row;
    for (std::uint32_t i = 0; i < results.size(); ++i)
    {
        const auto& state_graph = results[i].graph->get_forward_graph();
        const auto state_targets = state_graph.get_edge_targets();
        for (std::uint32_t vertex = 0; vertex < state_graph.get_num_vertices(); ++vertex)
        {
            const auto source = classes[i][vertex];
            row.targets.clear();
            row.labels.clear();
            for (const auto edge : state_graph.get_out_edge_indices(vertex))
            {
                poll.tick();
                const auto target = classes[i][state_targets[edge]];
                if (!first_edge_per_pair || connected.insert((std::uint64_t { source } << 32) | target).second)
                {
                    row.targets.push_back(target);
                    row.labels.push_back(EquivalenceEdgeLabel { .state_graph_index = i, .state_edge_index = edge });
                }
            }
            visit(source, row);
        }
    }
}

/// Adds edges from `source` to `targets` with `labels`, one per target,
/// which no edge of `graph` carries yet.
void add_distinct_edges(graphs::VertexIndex source,
                        std::span<const graphs::VertexIndex> targets,
                        std::span<const EquivalenceEdgeLabel> labels,
                        std::vector<std::uint32_t>& positions,
                        QuotientAppender& graph)
{
    if (targets.empty())
    {
        return;
    }
    positions.clear();
    for (const auto& label : labels)
    {
        positions.push_back(graph.add_distinct_edge_property(label));
    }
    graph.add_directed_edges_at(source, targets, positions);
}

/// The edges of `for_each_class_edge_row`, gathered in the order of the visit.
struct ClassEdges
{
    std::vector<graphs::VertexIndex> sources;
    std::vector<graphs::VertexIndex> targets;
    std::vector<EquivalenceEdgeLabel> labels;
};

/// Adds the edges of `for_each_class_edge_row`, numbered source-major and
/// per source in the order of the visit, as freezing a builder that
/// received them in that order numbers them; each label names its own state
/// graph edge, so the labels are distinct. Where the classes never decrease
/// the edges come source-major and go straight in; otherwise they are
/// gathered first and put in source-major order by a stable counting sort
/// (one pass over them, as the backward view's). `poll` ticks per state
/// graph edge and, after a sort, per class and edge.
template<typename T>
void add_class_edges(const std::vector<StateGraphGenerationResult<T>>& results,
                     const StateClasses& classes,
                     bool first_edge_per_pair,
                     QuotientAppender& graph,
                     zub::StopPoll& poll)
{
    std::vector<std::uint32_t> positions;
    if (classes_never_decrease(classes))
    {
        for_each_class_edge_row(results,
                                classes,
                                first_edge_per_pair,
                                poll,
                                [&](graphs::VertexIndex source, const ClassEdgeRow& row) { add_distinct_edges(source, row.targets, row.labels, positions, graph); });
        return;
    }
    ClassEdges edges;
    for_each_class_edge_row(results,
                            classes,
                            first_edge_per_pair,
                            poll,
                            [&](graphs::VertexIndex source, const ClassEdgeRow& row)
                            {
                                edges.sources.insert(edges.sources.end(), row.targets.size(), source);
                                edges.targets.insert(edges.targets.end(), row.targets.begin(), row.targets.end());
                                edges.labels.insert(edges.labels.end(), row.labels.begin(), row.labels.end());
                            });
    std::vector<graphs::EdgeIndex> order;
    std::vector<std::uint32_t> offsets;
    graphs::group_edges_by_endpoint(edges.sources, graph.get_num_vertices(), order, offsets);
    ClassEdgeRow row;
    for (graphs::VertexIndex source = 0; source < graph.get_num_vertices(); ++source)
    {
        poll.tick();
        row.targets.clear();
        row.labels.clear();
        for (auto position = offsets[source]; position < offsets[source + 1]; ++position)
        {
            poll.tick();
            row.targets.push_back(edges.targets[order[position]]);
            row.labels.push_back(edges.labels[order[position]]);
        }
        add_distinct_edges(source, row.targets, row.labels, positions, graph);
    }
}

/// The graph of the classes, filled in place: the vertices of
/// `add_class_vertices`, then the edges of `add_class_edges`; the same graph,
/// numbers and labels as freezing a builder that received them in that
/// order. `poll` ticks as those two say; the backward view is built at the
/// end, in one pass over the edges.
template<typename T>
std::unique_ptr<EquivalenceGraph>
quotient_graph(const std::vector<StateGraphGenerationResult<T>>& results, const StateClasses& classes, bool first_edge_per_pair, zub::StopPoll& poll)
{
    return std::make_unique<EquivalenceGraph>(graphs::source_major_fill,
                                              [&](QuotientAppender& graph)
                                              {
                                                  add_class_vertices(classes, graph, poll);
                                                  add_class_edges(results, classes, first_edge_per_pair, graph, poll);
                                              });
}

template<typename T>
EquivalenceGraphConstructionResult<T> generate(std::vector<std::shared_ptr<TaskSearchContext<T>>>& contexts,
                                               const EquivalenceGraphGenerationOptions& options,
                                               ColorRepository* color_repository,
                                               const zub::StopCheck& stop_check)
{
    const auto components = components_of(contexts);
    zub::StopPoll poll(stop_check);
    EquivalenceGraphConstructionResult<T> result;
    result.state_graph_results.reserve(components.size());
    for (const auto& of_context : components)
    {
        result.state_graph_results.push_back(expand_state_space(of_context, options.state_graph_options, poll));
    }
    if (options.policy_mode == EquivalencePolicyMode::IDENTITY)
    {
        result.graph = quotient_graph(result.state_graph_results, identity_classes(result.state_graph_results), false, poll);
        return result;
    }
    std::shared_ptr<ColorRepository> temporary;
    if (!color_repository && !components.empty())
    {
        temporary = ColorRepositoryFactory().create(*components.front().task);
        color_repository = temporary.get();
    }
    const auto classes = components.empty() ? StateClasses {} : isomorphism_classes(components, result.state_graph_results, *color_repository, poll);
    result.graph = quotient_graph(result.state_graph_results, classes, true, poll);
    return result;
}
}

template<typename T>
EquivalenceGraphConstructionResult<T>
generate_equivalence_graph(std::vector<std::shared_ptr<TaskSearchContext<T>>>& contexts, const EquivalenceGraphGenerationOptions& options, const zub::StopCheck& stop_check)
{
    return generate(contexts, options, nullptr, stop_check);
}

template<typename T>
EquivalenceGraphConstructionResult<T> generate_equivalence_graph(std::vector<std::shared_ptr<TaskSearchContext<T>>>& contexts,
                                                                 const EquivalenceGraphGenerationOptions& options,
                                                                 ColorRepository& color_repository,
                                                                 const zub::StopCheck& stop_check)
{
    return generate(contexts, options, &color_repository, stop_check);
}

template EquivalenceGraphConstructionResult<qel::GroundTag>
generate_equivalence_graph(std::vector<std::shared_ptr<TaskSearchContext<qel::GroundTag>>>&, const EquivalenceGraphGenerationOptions&, const zub::StopCheck&);
template EquivalenceGraphConstructionResult<qel::LiftedTag>
generate_equivalence_graph(std::vector<std::shared_ptr<TaskSearchContext<qel::LiftedTag>>>&, const EquivalenceGraphGenerationOptions&, const zub::StopCheck&);
template EquivalenceGraphConstructionResult<qel::GroundTag> generate_equivalence_graph(std::vector<std::shared_ptr<TaskSearchContext<qel::GroundTag>>>&,
                                                                                       const EquivalenceGraphGenerationOptions&,
                                                                                       ColorRepository&,
                                                                                       const zub::StopCheck&);
template EquivalenceGraphConstructionResult<qel::LiftedTag> generate_equivalence_graph(std::vector<std::shared_ptr<TaskSearchContext<qel::LiftedTag>>>&,
                                                                                       const EquivalenceGraphGenerationOptions&,
                                                                                       ColorRepository&,
                                                                                       const zub::StopCheck&);

}
