#include "qel/formalism/planning/planning_domain.hpp"

#include "core/formalism_export.hpp"
#include "core/search_core.hpp"
#include "core/task_layer.hpp"
#include "pddl/parser.hpp"
#include "qel/formalism/planning/planning_task.hpp"
#include "qel/read_file.hpp"

namespace qel::formalism::planning
{
PlanningDomain::PlanningDomain(std::shared_ptr<const core::Domain> domain, std::string path, std::shared_ptr<core::TaskLayer> task_layer) :
    m_domain(std::move(domain)),
    m_path(std::move(path)),
    m_task_layer(std::move(task_layer)),
    m_repository(m_task_layer ? m_task_layer->records().repository() : m_domain->records.repository)
{
}

/// The view binds the domain record to the layer that holds it, whichever
/// layer this value resolves objects through.
zub::View<zub::Index<Domain>, Repository> PlanningDomain::get_domain() const { return { *m_domain->records.repository, m_domain->records.domain }; }

PlanningDomain PlanningDomain::from_text(const std::string& text, const std::string& source) { return PlanningDomain(pddl::parse_domain(text, source), ""); }

PlanningDomain PlanningDomain::from_file(const std::string& path) { return from_file_content(read_file(path), path); }

PlanningDomain PlanningDomain::from_file_content(const std::string& content, const std::string& path)
{
    return PlanningDomain(pddl::parse_domain(content, path), path);
}

const std::string& PlanningDomain::get_name() const { return m_domain->name; }

const std::vector<std::string>& PlanningDomain::get_constants() const { return m_domain->constants; }

template<typename T>
PlanningTask<T>::PlanningTask(std::shared_ptr<core::TaskLayer> layer, std::string path) :
    m_layer(layer), m_domain(layer->problem().domain, layer->domain().source, layer), m_path(std::move(path))
{
}

template<typename T>
zub::View<zub::Index<Task<T>>, Repository> PlanningTask<T>::get_task() const
{
    const auto& records = m_layer->records();
    if constexpr (std::is_same_v<T, GroundTag>)
        return { *records.repository(), *records.ground_task() };
    else
        return { *records.repository(), records.lifted_task() };
}

template<typename T>
const std::shared_ptr<Repository>& PlanningTask<T>::get_repository() const
{
    return m_layer->records().repository();
}

template<typename T>
const std::string& PlanningTask<T>::get_name() const
{
    return m_layer->problem().name;
}

template<typename T>
const std::vector<std::string>& PlanningTask<T>::get_objects() const
{
    return m_layer->problem().objects;
}

template class PlanningTask<GroundTag>;
template class PlanningTask<LiftedTag>;

PlanningTask<LiftedTag> parse_task_text(const PlanningDomain& domain, const std::string& text, const std::string& source)
{
    return PlanningTask<LiftedTag>(std::make_shared<core::TaskLayer>(pddl::parse_problem(domain.get_domain_data(), text, source)), "");
}

PlanningTask<LiftedTag> parse_task_file(const PlanningDomain& domain, const std::string& path) { return parse_task_file_content(domain, read_file(path), path); }

PlanningTask<LiftedTag> parse_task_file_content(const PlanningDomain& domain, const std::string& content, const std::string& path)
{
    return PlanningTask<LiftedTag>(std::make_shared<core::TaskLayer>(pddl::parse_problem(domain.get_domain_data(), content, path)), path);
}

PlanningTask<GroundTag> ground(const PlanningTask<LiftedTag>& task, const zub::StopCheck& stop)
{
    // The layer outlives the call whatever the check does to `task`'s holders.
    const auto layer = task.get_layer();
    core::ground(*layer, stop);
    return PlanningTask<GroundTag>(layer, task.get_path());
}
}
