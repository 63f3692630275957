/*
 * Builds the context of a planning domain from three policy repositories, one for each family.
 * Each has a constructor repository of its own, and all three rest on the domain's one formalism
 * repository.
 */
#include "kr/domain_context.hpp"

#include "identities.hpp"

namespace talvo::kr
{

namespace
{
/// A cleared policy repository of family F over a new constructor repository
/// of the same family for the domain's formalism repository.
template<typename F>
std::shared_ptr<ps::Repository<F>> make_family_repository(const std::shared_ptr<qel::formalism::Repository>& formalism_repository)
{
    auto constructors = dl::BasicConstructorRepositoryFactory<F> {}.create(formalism_repository);
    auto repository = std::make_shared<ps::Repository<F>>(std::move(constructors), identities::next_library_repository());
    repository->clear();
    return repository;
}
}

std::shared_ptr<DomainContext> DomainContext::create(const qel::formalism::planning::PlanningDomain& planning_domain)
{
    const auto& formalism_repository = planning_domain.get_repository();
    // Braced initialisers run from left to right, so if nothing has drawn a constructor number
    // yet, Base, Ext and Uns get 0, 1 and 2.
    return std::make_shared<DomainContext>(DomainContext { make_family_repository<BaseFamilyTag>(formalism_repository),
                                                           make_family_repository<ExtFamilyTag>(formalism_repository),
                                                           make_family_repository<UnsFamilyTag>(formalism_repository) });
}

}
