#include "kr/dl/cnf_grammar/repository.hpp"

#include "identities.hpp"

namespace talvo::kr::dl::cnf_grammar
{

// Normal-form repositories share the process-wide numbering of constructor
// repositories; the factory only counts what it made. Their tables have no
// parents.
template<typename F>
std::shared_ptr<BasicConstructorRepository<F>>
BasicConstructorRepositoryFactory<F>::create(std::shared_ptr<const qel::formalism::Repository> formalism_repository)
{
    auto repository = std::make_shared<BasicConstructorRepository<F>>(std::move(formalism_repository), identities::next_constructor_repository());
    ++created;
    return repository;
}

template struct BasicConstructorRepositoryFactory<BaseFamilyTag>;

}
