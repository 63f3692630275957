#include "kr/dl/grammar/repository.hpp"

#include "identities.hpp"

namespace talvo::kr::dl::grammar
{

// Grammar repositories share the process-wide numbering of constructor
// repositories. Their tables have no parents.
template<typename F>
std::shared_ptr<BasicConstructorRepository<F>>
BasicConstructorRepositoryFactory<F>::create(std::shared_ptr<const qel::formalism::Repository> formalism_repository)
{
    return std::make_shared<BasicConstructorRepository<F>>(std::move(formalism_repository), identities::next_constructor_repository());
}

template struct BasicConstructorRepositoryFactory<BaseFamilyTag>;

}
