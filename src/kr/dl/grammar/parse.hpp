#pragma once

#include "foundation/index.hpp"
#include "foundation/view.hpp"
#include "kr/dl/grammar/repository.hpp"
#include "kr/families.hpp"
#include "qel/formalism/repository.hpp"

#include <string>

namespace talvo::kr::dl::grammar
{

/// A planning domain inside the formalism layer that holds it.
using DomainView = zub::View<zub::Index<qel::formalism::planning::Domain>, qel::formalism::Repository>;

/// Made by the kr library. Reads the feature grammar `description` (the
/// printed text form of grammars; a rule's category is inferred from its
/// alternatives and from where its non-terminal is used) and interns it,
/// with its rules, non-terminals and constructors, into `repository`.
/// Predicate and object names resolve in the repository's formalism layer.
/// Throws `std::invalid_argument` "The constructor repository was made for another
/// PlanningDomain object than the domain given: make both from one
/// PlanningDomain." when `domain` lies in neither that layer nor one of its
/// parents, and the `SemanticError` classes for malformed texts; a failed parse interns nothing.
GrammarView<BaseFamilyTag> parse_grammar(const std::string& description, DomainView domain, BasicConstructorRepository<BaseFamilyTag>& repository);

}
