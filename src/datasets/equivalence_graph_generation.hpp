#pragma once

#include "datasets/color_repository.hpp"
#include "datasets/enumerations.hpp"
#include "datasets/equivalence_labels.hpp"
#include "datasets/errors.hpp"
#include "datasets/state_graph_generation.hpp"
#include "datasets/task_search_context.hpp"
#include "graphs/bidirectional_static_graph.hpp"

#include <cstdint>
#include <memory>
#include <stdexcept>
#include <vector>

namespace talvo::datasets
{

/// Bounds of the state graphs and when two states become one vertex.
struct EquivalenceGraphGenerationOptions
{
    StateGraphGenerationOptions state_graph_options;
    EquivalencePolicyMode policy_mode = EquivalencePolicyMode::IDENTITY;
};

using EquivalenceGraph = graphs::BidirectionalStaticGraph<EquivalenceVertexLabel, EquivalenceEdgeLabel>;

/// The state graphs of several tasks and the equivalence graph over them;
/// every equivalence label names a position of `state_graph_results`.
template<typename T>
struct EquivalenceGraphConstructionResult
{
    std::vector<StateGraphGenerationResult<T>> state_graph_results;
    std::unique_ptr<EquivalenceGraph> graph;

    EquivalenceGraphConstructionResult() = default;
    EquivalenceGraphConstructionResult(EquivalenceGraphConstructionResult&&) noexcept = default;
    EquivalenceGraphConstructionResult& operator=(EquivalenceGraphConstructionResult&&) noexcept = default;

    /// The state-graph result at `index`; `std::out_of_range` past the end.
    StateGraphGenerationResult<T>& get_state_graph_result(std::uint64_t index)
    {
        if (index >= state_graph_results.size())
        {
            throw_state_graph_result_index_out_of_range();
        }
        return state_graph_results[index];
    }

    /// The equivalence graph goes first, then the state graphs from the last to the first.
    ~EquivalenceGraphConstructionResult()
    {
        graph.reset();
        while (!state_graph_results.empty())
        {
            state_graph_results.pop_back();
        }
    }
};

// The datasets library's equivalence-graph functions: one state-graph result
// per context, in the contexts' order, and the equivalence graph over them.
// The contexts are lent for the call only. The second form looks colours up
// in `color_repository` and leaves the ones it added there.
//
// `stop_check` runs as in `generate_state_graph_result` while each state
// graph is made, then once per state grouped into its class and before each
// canonical form, and while the classes' graph is filled (per state, state
// graph edge and edge added; its backward view comes last, in one pass over
// its edges), at most once per `zub::StopPoll::interval` over the whole
// call; what it throws ends the call and passes on, with nothing of the
// result kept. The colours added by then stay in `color_repository`, the
// first of those that the whole call would have added; the classes that a
// later call finds do not depend on the colours' numbers.

template<typename T>
EquivalenceGraphConstructionResult<T> generate_equivalence_graph(std::vector<std::shared_ptr<TaskSearchContext<T>>>& contexts,
                                                                 const EquivalenceGraphGenerationOptions& options,
                                                                 const zub::StopCheck& stop_check = {});

template<typename T>
EquivalenceGraphConstructionResult<T> generate_equivalence_graph(std::vector<std::shared_ptr<TaskSearchContext<T>>>& contexts,
                                                                 const EquivalenceGraphGenerationOptions& options,
                                                                 ColorRepository& color_repository,
                                                                 const zub::StopCheck& stop_check = {});

}
