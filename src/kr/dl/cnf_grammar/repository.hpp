#pragma once

// The store of grammars in normal form over family F: one table per
// normal-form kind, per category handle, per non-terminal, rule and grammar
// record (`FamilyKinds` of `FamilyTag<F>`), the planning formalism
// repository whose symbols its records name, and its identity. Only the kr
// library interns into it.

#include "kr/dl/cnf_grammar/kinds.hpp"
#include "kr/dl/cnf_grammar/records.hpp"
#include "kr/dl/constructor_repository.hpp"
#include "qel/formalism/repository.hpp"

#include <cstdint>
#include <memory>

namespace talvo::kr::dl::cnf_grammar
{

template<typename F>
using BasicConstructorRepository = dl::BasicConstructorRepository<FamilyTag<F>>;

/// Makes the normal-form repositories of family F.
template<typename F>
struct BasicConstructorRepositoryFactory
{
    /// The kr library's own count of the repositories this factory made; it
    /// is not their identity.
    std::uint64_t created = 0;

    /// Made by the kr library. A new, empty repository over
    /// `formalism_repository`, whose tables have no parents and whose
    /// identity no other live repository has.
    std::shared_ptr<BasicConstructorRepository<F>> create(std::shared_ptr<const qel::formalism::Repository> formalism_repository);
};

/// The handle of a record of T stored in a normal-form repository of family F.
template<typename T, typename F>
using NormalFormView = ConstructorView<T, FamilyTag<F>>;

/// A grammar stored in a normal-form repository of family F.
template<typename F>
using GrammarView = NormalFormView<Grammar<F>, F>;

}

TALVO_KR_DL_CONSTRUCTOR_TABLES(extern, ::talvo::kr::dl::cnf_grammar::FamilyTag<::talvo::kr::BaseFamilyTag>, 66)
