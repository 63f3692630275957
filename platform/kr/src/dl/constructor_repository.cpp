#include "kr/dl/constructor_repository.hpp"

#include "identities.hpp"

namespace talvo::kr::dl
{

// Repositories are numbered process-wide, not per factory, so that views of
// two repositories never compare equal.
template<typename F>
std::shared_ptr<BasicConstructorRepository<F>> BasicConstructorRepositoryFactory<F>::create(std::shared_ptr<const qel::formalism::Repository> formalism_repository)
{
    return std::make_shared<BasicConstructorRepository<F>>(std::move(formalism_repository), identities::next_constructor_repository());
}

template struct BasicConstructorRepositoryFactory<BaseFamilyTag>;
template struct BasicConstructorRepositoryFactory<ExtFamilyTag>;
template struct BasicConstructorRepositoryFactory<UnsFamilyTag>;

}
