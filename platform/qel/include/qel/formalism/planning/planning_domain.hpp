#pragma once

#include "foundation/view.hpp"
#include "qel/export.hpp"
#include "qel/formalism/repository.hpp"

#include <memory>
#include <string>
#include <vector>

namespace qel::core
{
struct Domain;
class TaskLayer;
}

namespace qel::formalism::planning
{
/// A parsed planning domain; copies share it. A domain obtained from a task
/// also carries that task's layer, so that its objects resolve through it.
class QEL_API PlanningDomain
{
public:
    static PlanningDomain from_text(const std::string& text, const std::string& source = "<domain text>");
    static PlanningDomain from_file(const std::string& path);
    /// The domain in the file at `path`, whose bytes `content` the caller
    /// read (`read_file`): the domain, and its errors, of `from_file`.
    static PlanningDomain from_file_content(const std::string& content, const std::string& path);

    PlanningDomain(std::shared_ptr<const core::Domain> domain, std::string path, std::shared_ptr<core::TaskLayer> task_layer = nullptr);

    /// The domain record, viewed through the domain's layer.
    zub::View<zub::Index<Domain>, Repository> get_domain() const;
    /// The domain's layer, or the task's layer for a domain obtained from a task.
    const std::shared_ptr<Repository>& get_repository() const { return m_repository; }
    const std::shared_ptr<const core::Domain>& get_domain_data() const { return m_domain; }
    const std::string& get_path() const { return m_path; }
    const std::string& get_name() const;
    /// Names of the domain's constants, which are objects 0 .. C-1 of every task.
    const std::vector<std::string>& get_constants() const;

private:
    std::shared_ptr<const core::Domain> m_domain;
    std::string m_path;
    std::shared_ptr<core::TaskLayer> m_task_layer;  ///< kept alive for `m_repository`; null for a domain parsed alone
    std::shared_ptr<Repository> m_repository;
};
}
