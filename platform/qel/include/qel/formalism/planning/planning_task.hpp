#pragma once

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

/// Instantiates the reachable actions and axioms into the task's layer.
QEL_API PlanningTask<GroundTag> ground(const PlanningTask<LiftedTag>& task);
}
