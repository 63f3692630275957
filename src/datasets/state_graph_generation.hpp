#pragma once

#include "datasets/enumerations.hpp"
#include "datasets/state_graph_labels.hpp"
#include "datasets/task_search_context.hpp"
#include "foundation/stop_poll.hpp"
#include "graphs/bidirectional_static_graph.hpp"
#include "qel/planning/search_status.hpp"

#include <chrono>
#include <cstdint>
#include <limits>
#include <memory>
#include <optional>

namespace talvo::datasets
{

/// Bounds of a state-space generation: the number of states and the time it
/// may take (no time bound when empty).
struct StateGraphGenerationOptions
{
    std::uint32_t max_num_states = std::numeric_limits<std::uint32_t>::max();
    std::optional<std::chrono::nanoseconds> max_time;
};

template<typename T>
using StateGraph = graphs::BidirectionalStaticGraph<StateGraphVertexLabel<T>, StateGraphEdgeLabel>;

template<typename T>
using AnnotatedStateGraph = graphs::BidirectionalStaticGraph<AnnotatedStateGraphVertexLabel<T>, StateGraphEdgeLabel>;

/// A generated state graph with the status of the search that made it.
template<typename T>
struct StateGraphGenerationResult
{
    std::unique_ptr<StateGraph<T>> graph;
    qel::planning::SearchStatus status;
};

// The datasets library's state-graph functions. The context is lent for the
// call only: the graphs they return hold their states' repositories
// themselves.
//
// `stop_check` runs between expansions and, where an expansion is long,
// inside it once the expansion has let go of the state repository's lock,
// at most once per `zub::StopPoll::interval`; what it throws ends the call
// and passes on, with the graph made so far dropped. The successors
// registered by then stay in the state repository, which stays whole: the
// same call made again gives the graph and status of a fresh context. The
// check may call into the same context (another generation, reading its
// states); the call goes on with its own handles to the context's
// components, so a check that replaces them changes nothing of it.

/// The state graph of the context's task, as far as the options' bounds allow.
template<typename T>
std::unique_ptr<StateGraph<T>> generate_state_graph(TaskSearchContext<T>& context, const StateGraphGenerationOptions& options, const zub::StopCheck& stop_check = {});

/// The state graph with the status that says whether the search exhausted the
/// reachable states or a bound cut it.
template<typename T>
StateGraphGenerationResult<T>
generate_state_graph_result(TaskSearchContext<T>& context, const StateGraphGenerationOptions& options, const zub::StopCheck& stop_check = {});

/// A copy of `graph` whose vertices carry their goal distance under
/// `cost_mode` and the initial, goal, alive and unsolvable flags.
/// `stop_check` runs per state tested for the goal, per state settled in the
/// distances' search and per vertex and edge copied, at most once per
/// `zub::StopPoll::interval`; what it throws ends the call and passes on.
template<typename T>
std::unique_ptr<AnnotatedStateGraph<T>>
annotate_state_graph(TaskSearchContext<T>& context, const StateGraph<T>& graph, StateGraphCostMode cost_mode, const zub::StopCheck& stop_check = {});

}
