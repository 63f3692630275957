#pragma once

#include "datasets/state_graph_generation.hpp"
#include "foundation/stop_poll.hpp"

#include <memory>

namespace talvo::datasets
{

/// What a generation uses of a task search context, taken when the call
/// begins: a stop check that replaces the context's members changes nothing
/// of the call under way, and nothing the call refers to goes away.
template<typename T>
struct ExpansionComponents
{
    std::shared_ptr<qel::planning::Task<T>> task;
    std::shared_ptr<qel::planning::StateRepository<T>> state_repository;
    std::shared_ptr<qel::planning::SuccessorGenerator<T>> successor_generator;

    /// Throws `std::invalid_argument` for a context that is not complete.
    explicit ExpansionComponents(const TaskSearchContext<T>& context) :
        task(context.task), state_repository(context.state_repository), successor_generator(context.successor_generator)
    {
        require_complete(context);
    }
};

/// `generate_state_graph_result` over `components`, polling `poll`, which
/// the caller may poll before and after as well: a call made of several
/// steps (the state graphs of an equivalence graph, then their grouping)
/// runs its stop check at most once per interval across all of them.
template<typename T>
StateGraphGenerationResult<T> expand_state_space(const ExpansionComponents<T>& components, const StateGraphGenerationOptions& options, zub::StopPoll& poll);

extern template StateGraphGenerationResult<qel::GroundTag>
expand_state_space(const ExpansionComponents<qel::GroundTag>&, const StateGraphGenerationOptions&, zub::StopPoll&);
extern template StateGraphGenerationResult<qel::LiftedTag>
expand_state_space(const ExpansionComponents<qel::LiftedTag>&, const StateGraphGenerationOptions&, zub::StopPoll&);

}
