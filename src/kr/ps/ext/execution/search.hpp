#pragma once

// What crosses between Python and the module-program search of the kr
// library: the options a search is given, the results it returns, the steps
// of a program run step by step with their outcomes, and the search entry.
// The kr library reads the options and fills the results and steps, so the
// fields, their order and their widths are shared with it.

#include "datasets/state_graph_labels.hpp"
#include "kr/ps/ext/execution/errors.hpp"
#include "kr/ps/ext/execution/proof_graph.hpp"
#include "kr/ps/search_options.hpp"
#include "kr/task_context.hpp"
#include "kr/uns/parse.hpp"
#include "qel/planning/node.hpp"

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

namespace talvo::kr::ps::ext
{

using uns::dl::ClassifierView;

/// Names the module-program search's options.
struct ModuleProgramSearchTag;

template<typename T>
using ModuleProgramSearchOptions = SearchOptions<T, ModuleProgramSearchTag>;

/// The outcome of a search. The hidden handle is the kr library's and may be
/// empty. The graph is never null: results made without one hold an empty
/// graph. Copies share both handles and copy the rest.
template<typename T>
struct ModuleProgramProofResults
{
    ModuleProgramProofStatus status = ModuleProgramProofStatus::FAILURE;
    std::shared_ptr<const void> library_data;
    std::shared_ptr<ModuleProgramProofGraph<T>> graph = std::make_shared<ModuleProgramProofGraph<T>>();
    std::optional<qel::planning::Plan<T>> plan;
    std::vector<std::uint32_t> deadend_states;
    std::vector<std::uint32_t> open_states;
    std::vector<std::uint32_t> cycle;
    std::optional<std::uint32_t> choice_depth;
    std::uint32_t num_choice_points = 0;
    std::uint32_t num_binding_attempts = 0;
    std::uint32_t num_backtracks = 0;

    bool is_successful() const noexcept { return status == ModuleProgramProofStatus::SUCCESS; }
};

/// What one step of a program run did.
enum class ModuleProgramOutcome : std::uint32_t
{
    success = 0,
    applied = 1,
    restored_caller = 2,
    failure = 3,
    no_applicable_action = 4,
    malformed_call = 5,
    search_failure = 6,
    out_of_time = 7,
    out_of_states = 8,
    cycle = 9,
};

/// The outcome's name; `std::invalid_argument` "invalid ModuleProgramOutcome"
/// for a value of 10 or more.
inline std::string_view to_string(ModuleProgramOutcome outcome)
{
    static constexpr std::array<std::string_view, 10> names {
        "success", "applied", "restored_caller", "failure", "no_applicable_action", "malformed_call", "search_failure", "out_of_time", "out_of_states", "cycle",
    };
    const auto value = static_cast<std::uint32_t>(outcome);
    if (value >= names.size())
    {
        throw_invalid_module_program_outcome();
    }
    return names[value];
}

namespace detail
{
/// One step of a program run: its outcome, the execution state it leads to,
/// the planning transition and the program rule it took, each if any. The
/// hidden handle and the list of labeled nodes are the kr library's; copies
/// share the handle and copy the rest.
template<typename T>
struct ModuleProgramStep
{
    std::shared_ptr<const void> library_data;
    ModuleProgramOutcome outcome = ModuleProgramOutcome::failure;
    ExecutionStateView<T> target;
    std::optional<datasets::StateGraphEdgeLabel> state_transition;
    std::optional<RuleVariantView> rule;
    std::vector<qel::planning::LabeledNode<T>> labeled_nodes;
};
}

/// Made by the kr library. Runs a module program on the task and searches
/// its choices for a plan (see the README's module-program search section).
template<typename T>
ModuleProgramProofResults<T> find_solution(std::shared_ptr<TaskContext<T>> task_context, ExtPolicyView<ModuleProgram> program, const ModuleProgramSearchOptions<T>& options);

}
