#pragma once

#include "foundation/stop_poll.hpp"
#include "qel/export.hpp"
#include "qel/formalism/planning/planning_domain.hpp"
#include "qel/tags.hpp"

#include <memory>
#include <string>
#include <vector>

namespace qel::formalism::planning
{
/// A parsed problem of a domain, lifted, or ground once reachable actions and
/// axioms have been instantiated. Both forms of one problem share one layer.
template<typename T>
class QEL_API PlanningTask
{
public:
    PlanningTask(std::shared_ptr<core::TaskLayer> layer, std::string path);

    const std::shared_ptr<core::TaskLayer>& get_layer() const { return m_layer; }
    /// The task record (lifted or ground), viewed through the task's layer.
    zub::View<zub::Index<Task<T>>, Repository> get_task() const;
    const std::shared_ptr<Repository>& get_repository() const;
    /// The domain, bound to this task's layer.
    const PlanningDomain& get_domain() const { return m_domain; }
    const std::string& get_path() const { return m_path; }
    const std::string& get_name() const;
    /// Names of all objects by number: the constants, then the task's objects.
    const std::vector<std::string>& get_objects() const;

private:
    std::shared_ptr<core::TaskLayer> m_layer;
    PlanningDomain m_domain;
    std::string m_path;
};

extern template class PlanningTask<GroundTag>;
extern template class PlanningTask<LiftedTag>;

/// Reads a problem of `domain`.
QEL_API PlanningTask<LiftedTag> parse_task_text(const PlanningDomain& domain, const std::string& text, const std::string& source = "<problem text>");
QEL_API PlanningTask<LiftedTag> parse_task_file(const PlanningDomain& domain, const std::string& path);
/// The problem of `domain` in the file at `path`, whose bytes `content` the
/// caller read (`read_file`): the task, and its errors, of `parse_task_file`.
QEL_API PlanningTask<LiftedTag> parse_task_file_content(const PlanningDomain& domain, const std::string& content, const std::string& path);

/// Instantiates the reachable actions and axioms into the task's layer.
/// `stop` runs at the grounding's safe points, about every 100 ms, with no
/// lock of the task held, so that it may use the same task; what it throws
/// passes on, the task is left ungrounded and consistent, and grounding it
/// again gives what grounding a fresh task gives.
QEL_API PlanningTask<GroundTag> ground(const PlanningTask<LiftedTag>& task, const zub::StopCheck& stop = {});
}
