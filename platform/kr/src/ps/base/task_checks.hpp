#pragma once

// The refusals that the expander and the search make before they read a
// state or evaluate a feature, and the state test the expander refuses by.

#include "datasets/task_search_context.hpp"
#include "kr/errors.hpp"
#include "kr/formalism_layers.hpp"
#include "kr/ps/errors.hpp"
#include "qel/formalism/repository.hpp"
#include "qel/planning/state_view.hpp"

#include <string_view>

namespace talvo::kr::ps::base
{

/// Throws `std::invalid_argument` unless `layer`, the formalism layer of the
/// constructor repository of a policy (`subject`: "sketch", "classifier"), is
/// the task's layer or one of its parents: the names of a policy over another
/// layer would resolve to meaningless atoms and objects of the task. Over
/// another task of the same reading of the domain: "The <subject> serves the
/// states of another task read from the same PlanningDomain as the task
/// context's task: make its constructor repository from that PlanningDomain,
/// or from the domain of the task context's task."; over another reading:
/// "The <subject> was made for another PlanningDomain object than the task's:
/// make both from one PlanningDomain."
inline void require_task_layer(const qel::formalism::Repository& layer, const qel::formalism::Repository& task_layer, std::string_view subject)
{
    if (is_layer_or_parent(&layer, &task_layer))
    {
        return;
    }
    if (of_one_reading(layer, task_layer))
    {
        throw_made_for_another_task(subject, "the task context's task", "its constructor repository");
    }
    throw_made_for_another_domain(subject, "the task's");
}

/// Throws `std::invalid_argument` "The <subject> must be interned in the task
/// context's <family> policy repository." unless `view` (a sketch, a module
/// program) is a record of `own`, the task context's policy repository of
/// its family: the searches refuse what the task context's repositories do
/// not hold, before they read anything.
template<typename View, typename Repository>
void require_task_policy(const View& view, const Repository& own, std::string_view subject, std::string_view family)
{
    if (&view.get_repository() != &own)
    {
        throw_subject_of_another_repository(subject, family);
    }
}

/// Whether `state` is a state of the context's task: a state of another task,
/// read with this task's numbering, would name a meaningless state.
template<typename T>
bool is_state_of_task(const qel::planning::StateView<T>& state, const datasets::TaskSearchContext<T>& context)
{
    return state.get_state_repository()->get_task() == context.task;
}

}
