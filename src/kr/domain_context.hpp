#pragma once

#include "foundation/visibility.hpp"
#include "kr/ps/repository.hpp"
#include "qel/formalism/planning/planning_domain.hpp"

#include <memory>

namespace talvo::kr
{

/// The policy repositories of the three feature families for one planning
/// domain, each over its family's constructor repository. Copies share them.
class DomainContext
{
public:
    std::shared_ptr<ps::Repository<BaseFamilyTag>> base_repository;
    std::shared_ptr<ps::Repository<ExtFamilyTag>> ext_repository;
    std::shared_ptr<ps::Repository<UnsFamilyTag>> uns_repository;

    /// Made by the kr library.
    static std::shared_ptr<DomainContext> create(const qel::formalism::planning::PlanningDomain& planning_domain);
};

}
