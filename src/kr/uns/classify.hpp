#pragma once

// Classification of a state by a classifier, and the text forms of
// classifiers, clauses and literals. Compiled once into the core library:
// classification once per state kind (evaluation_ground.cpp,
// evaluation_lifted.cpp), the texts and the complexity in texts.cpp.

#include "kr/uns/classifier.hpp"
#include "kr/uns/features.hpp"

#include <cstdint>
#include <string>

namespace talvo::kr::uns
{

/// Whether the state of `context` satisfies the classifier: its clauses in
/// stored order, the first that holds ends the call with true; a clause holds
/// when it has no literals or when each of its literals, in stored order,
/// holds, the first that fails ending the clause; a literal holds when its
/// feature's value on the context equals its polarity. Each literal reached
/// evaluates its feature again; literals and clauses not reached are not
/// read. No clause holding (or none at all) gives false. A state of a task
/// that is not over the layer of the classifier's constructor repository
/// throws std::invalid_argument before anything is read: "The classifier
/// serves the states of another task read from the same PlanningDomain as
/// the state's task: make its constructor repository from that
/// PlanningDomain, or from the domain of the state's task." for another task
/// of the same reading of the domain, "The state's task was made for another
/// PlanningDomain object than the classifier's: make both from one
/// PlanningDomain." for another reading. An empty literal variant reached
/// throws std::runtime_error "variant::apply: no value"; failed look-ups
/// throw std::out_of_range;
/// evaluation errors pass unchanged. The repository is only read.
template<typename T>
bool classify(const Repository& repository, zub::Index<Classifier> classifier, const EvaluationContext<T>& context);

extern template bool classify(const Repository&, zub::Index<Classifier>, const EvaluationContext<qel::GroundTag>&);
extern template bool classify(const Repository&, zub::Index<Classifier>, const EvaluationContext<qel::LiftedTag>&);

/// The classifier form, printed from level 0: "(:classifier", the symbol
/// line, the `(:features` block with each declared feature's form, the
/// `(:expression` block with one line per clause (the single line
/// "(:expression (or))" without clauses), and the closing ")" without a
/// newline. A failure (a failed look-up, an empty variant) gives no text.
std::string classifier_text(const Repository& repository, zub::Index<Classifier> classifier);

/// "(and", then " " and the literal text per literal in stored order, then ")".
std::string clause_text(const Repository& repository, zub::Index<ClassifierClause> clause);

/// The symbol of the literal's feature as one name token (`NameToken`), or
/// "(not <symbol>)" for polarity false; std::runtime_error "variant::apply:
/// no value" for an empty variant.
std::string literal_text(const Repository& repository, zub::Index<ClassifierLiteral> literal);

/// The sum of the syntactic complexities of the declared features, in stored
/// order, a repeated feature counted each time; clauses, literals and the
/// symbol add nothing.
std::uint64_t classifier_complexity(const Repository& repository, zub::Index<Classifier> classifier);

/// The text forms as the views of the records print (found by the policy
/// views' formatter).
inline std::string text_of(const Repository& repository, zub::Index<Classifier> classifier) { return classifier_text(repository, classifier); }
inline std::string text_of(const Repository& repository, zub::Index<ClassifierClause> clause) { return clause_text(repository, clause); }
inline std::string text_of(const Repository& repository, zub::Index<ClassifierLiteral> literal) { return literal_text(repository, literal); }

}
