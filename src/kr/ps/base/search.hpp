#pragma once

// The sketch proof search: the statistics, results and options of a search,
// and the search entry (made by the kr library). Its proof graph and labels
// are in proof_graph.hpp, the step-by-step successor expander in
// successor_expander.hpp.

#include "kr/ps/base/proof_graph.hpp"
#include "kr/ps/search_options.hpp"
#include "kr/task_context.hpp"
#include "kr/uns/parse.hpp"

#include <cstdint>
#include <memory>
#include <vector>

namespace talvo::kr::ps::base
{

using uns::dl::ClassifierView;

/// What a search spent; the results' hidden handle points to it.
struct SketchSearchStatistics
{
    std::uint64_t expanded = 0;    ///< states expanded by the breadth-first subgoal searches
    std::uint64_t registered = 0;  ///< distinct states the search met, the initial state included
    std::uint64_t roots = 0;       ///< roots whose subgoals were searched
    double seconds = 0.0;          ///< wall time of the search
};

/// The outcome of a search. The three lists hold proof-graph vertex indices.
/// The graph is never null once the search made the record.
template<typename T>
struct SketchProofResults
{
    SketchProofStatus status = SketchProofStatus::FAILURE;
    std::shared_ptr<const SketchSearchStatistics> statistics;
    std::shared_ptr<SketchProofGraph<T>> graph = std::make_shared<SketchProofGraph<T>>();
    std::vector<std::uint32_t> deadend_states;
    std::vector<std::uint32_t> open_states;
    std::vector<std::uint32_t> cycle;

    bool is_successful() const noexcept { return status == SketchProofStatus::SUCCESS; }
};

/// Names the sketch search's options.
struct SketchSearchTag;

template<typename T>
using SketchSearchOptions = SearchOptions<T, SketchSearchTag>;

/// Made by the kr library. Runs without the interpreter lock: it reads the
/// task context, the sketch's repositories, the options and the classifier's
/// repositories, which nothing else may change meanwhile. Throws
/// `std::invalid_argument` "The sketch must be interned in the task
/// context's Base policy repository." for a sketch of another repository.
template<typename T>
SketchProofResults<T> find_solution(std::shared_ptr<TaskContext<T>> task_context, SketchView sketch, const SketchSearchOptions<T>& options);

}
