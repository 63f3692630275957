#pragma once

// The store of feature grammars over family F: one table per grammar kind,
// per category handle and per grammar record (`FamilyKinds` of
// `FamilyTag<F>`), the planning formalism repository whose symbols its
// records name, and its identity. Only the kr library interns into it.

#include "kr/dl/constructor_repository.hpp"
#include "kr/dl/grammar/kinds.hpp"
#include "kr/dl/grammar/records.hpp"
#include "qel/formalism/repository.hpp"

#include <memory>

namespace talvo::kr::dl::grammar
{

template<typename F>
using BasicConstructorRepository = dl::BasicConstructorRepository<FamilyTag<F>>;

/// Makes the grammar repositories of family F; holds nothing.
template<typename F>
struct BasicConstructorRepositoryFactory
{
    /// Made by the kr library. A new, empty repository over
    /// `formalism_repository`, whose identity no other live repository has.
    std::shared_ptr<BasicConstructorRepository<F>> create(std::shared_ptr<const qel::formalism::Repository> formalism_repository);
};

/// The handle of a record of T stored in a grammar repository of family F.
template<typename T, typename F>
using GrammarRecordView = ConstructorView<T, FamilyTag<F>>;

/// A grammar stored in a grammar repository of family F.
template<typename F>
using GrammarView = GrammarRecordView<GrammarTag<F>, F>;

}

TALVO_KR_DL_CONSTRUCTOR_TABLES(extern, ::talvo::kr::dl::grammar::FamilyTag<::talvo::kr::BaseFamilyTag>, 66)
