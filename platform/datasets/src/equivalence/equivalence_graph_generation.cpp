#include "datasets/equivalence_graph_generation.hpp"
#include "datasets/errors.hpp"

#include "datasets/color_repository_factory.hpp"
#include "equivalence/canonical_form.hpp"
#include "equivalence/color_refinement.hpp"
#include "equivalence/object_graph.hpp"
#include "foundation/hash.hpp"
#include "foundation/stop_poll.hpp"
#include "graphs/static_graph_builder.hpp"
#include "state_space_expansion.hpp"

#include <boost/unordered/unordered_flat_map.hpp>
#include <boost/unordered/unordered_flat_set.hpp>

#include <optional>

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

/// One vertex per class, labelled with its first state; one edge per state
/// graph edge between the classes of its ends, or only the first such edge
/// per pair of classes when `first_edge_per_pair`. `poll` ticks per vertex
/// and edge.
template<typename T>
std::unique_ptr<EquivalenceGraph>
quotient_graph(const std::vector<StateGraphGenerationResult<T>>& results, const StateClasses& classes, bool first_edge_per_pair, zub::StopPoll& poll)
{
    graphs::StaticGraphBuilder<EquivalenceVertexLabel, EquivalenceEdgeLabel> builder;
    for (std::uint32_t i = 0; i < results.size(); ++i)
    {
        for (std::uint32_t vertex = 0; vertex < classes[i].size(); ++vertex)
        {
            poll.tick();
            if (classes[i][vertex] == builder.get_num_vertices())
            {
                builder.add_vertex(EquivalenceVertexLabel { .state_graph_index = i, .state_vertex_index = vertex });
            }
        }
    }
    boost::unordered_flat_set<std::uint64_t> connected;
    for (std::uint32_t i = 0; i < results.size(); ++i)
    {
        const auto& state_graph = results[i].graph->get_forward_graph();
        for (std::uint32_t edge = 0; edge < state_graph.get_num_edges(); ++edge)
        {
            poll.tick();
            const auto source = classes[i][state_graph.get_source(edge)];
            const auto target = classes[i][state_graph.get_target(edge)];
            if (first_edge_per_pair && !connected.insert((std::uint64_t { source } << 32) | target).second)
            {
                continue;
            }
            builder.add_directed_edge(source, target, EquivalenceEdgeLabel { .state_graph_index = i, .state_edge_index = edge });
        }
    }
    return std::make_unique<EquivalenceGraph>(builder);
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
