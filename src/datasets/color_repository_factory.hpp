#pragma once

#include "datasets/color_repository.hpp"
#include "qel/formalism/planning/planning_domain.hpp"
#include "qel/planning/task.hpp"

#include <cstdint>
#include <memory>

namespace talvo::datasets
{

/// Makes colour repositories for planning domains and tasks and numbers them
/// 0, 1, 2, ... in the order it made them. Used under the interpreter lock only.
class ColorRepositoryFactory
{
public:
    std::shared_ptr<ColorRepository> create(const qel::formalism::planning::PlanningDomain& planning_domain);
    std::shared_ptr<ColorRepository> create(const qel::planning::Task<qel::GroundTag>& ground_task);
    std::shared_ptr<ColorRepository> create(const qel::planning::Task<qel::LiftedTag>& lifted_task);

private:
    std::shared_ptr<ColorRepository> create(std::shared_ptr<qel::formalism::Repository> symbols);

    std::uint64_t m_next_identity = 0;
};

}
