#pragma once

#include "kr/dl/cnf_grammar/repository.hpp"
#include "kr/dl/grammar/repository.hpp"
#include "kr/families.hpp"

namespace talvo::kr::dl::cnf_grammar
{

/// Made by the kr library. Rewrites the feature grammar `grammar` into normal
/// form inside `repository` and returns the grammar made there:
/// - an alternative that is a non-terminal gives a substitution rule;
/// - an alternative that is a constructor gives a derivation rule to the same
///   constructor, whose children that are constructors become non-terminals
///   of their own, each named by the child's printed text ("(c_top)") and
///   derived into it by a rule of its own. A user's names hold no
///   parentheses, so these never meet one; equal children share one
///   non-terminal and one rule.
/// The rules of the feature grammar come first, in their order, then those of
/// the new non-terminals in the order they are met; a rule is listed once.
/// Translating one feature grammar again into the same repository gives the
/// same grammar.
/// Throws `std::invalid_argument` when the feature grammar's formalism layer
/// is neither the repository's nor one of its parents: for a feature grammar
/// over a task of the repository's reading of the domain "The feature
/// grammar's constructor repository was made for a task's objects that the
/// normal-form constructor repository does not hold (both come from one
/// PlanningDomain): make the normal-form constructor repository from the
/// same PlanningDomain as the feature grammar's.", else "The normal-form
/// constructor repository was made for another PlanningDomain object than
/// the feature grammar's: make both from one PlanningDomain.". A failed call
/// interns nothing.
GrammarView<BaseFamilyTag> translate(const grammar::GrammarView<BaseFamilyTag>& grammar, BasicConstructorRepository<BaseFamilyTag>& repository);

}
