#pragma once

#include "kr/dl/grammar/parse.hpp"
#include "kr/dl/grammar/repository.hpp"
#include "kr/families.hpp"

#include <cstdint>
#include <string>

namespace talvo::kr::dl::grammar
{

/// The reference grammars that the kr library builds for a domain.
enum class GrammarSpecification : std::int32_t
{
    FEROLT_ET_AL_AAAI2021 = 0,
};

/// Made by the kr library. Builds reference grammars: each is the grammar of
/// a description that the library writes for the domain, so that `create`
/// and parsing `create_description` give the same grammar. The domain must
/// belong to the repository's formalism layer or one of its parents, as for
/// `parse_grammar`.
struct GrammarFactory
{
    static GrammarView<BaseFamilyTag> create(GrammarSpecification specification, DomainView domain, BasicConstructorRepository<BaseFamilyTag>& repository);
    static std::string create_description(GrammarSpecification specification, DomainView domain);

    /// Concepts from the unary predicates, roles from the binary ones with
    /// their inverses and transitive closures, booleans from the nullary
    /// predicates and from nonempty concepts and roles, numericals from
    /// counts and distances.
    static GrammarView<BaseFamilyTag> create_ferolt_et_al_aaai2021(DomainView domain, BasicConstructorRepository<BaseFamilyTag>& repository);
    static std::string create_ferolt_et_al_aaai2021_description(DomainView domain);
};

}
