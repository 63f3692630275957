#include "kr/domain_context.hpp"

#include "identities.hpp"

namespace talvo::kr
{

namespace
{
/// A cleared policy repository of family F over a new constructor repository
/// of the same family.
template<typename F>
std::shared_ptr<ps::Repository<F>> make_family_repository()
{
    auto constructors = std::make_shared<dl::BasicConstructorRepository<F>>(identities::next_constructor_repository());
    auto repository = std::make_shared<ps::Repository<F>>(std::move(constructors), identities::next_library_repository());
    repository->clear();
    return repository;
}
}

std::shared_ptr<DomainContext> DomainContext::create(const qel::formalism::planning::PlanningDomain&)
{
    return std::make_shared<DomainContext>(
        DomainContext { make_family_repository<BaseFamilyTag>(), make_family_repository<ExtFamilyTag>(), make_family_repository<UnsFamilyTag>() });
}

}
