#pragma once

#include "foundation/index.hpp"
#include "foundation/view.hpp"
#include "kr/uns/classifier.hpp"
#include "kr/uns/features.hpp"
#include "qel/formalism/repository.hpp"

#include <string>

namespace talvo::kr::uns::dl
{

/// A planning domain inside the formalism layer that holds it.
using DomainView = zub::View<zub::Index<qel::formalism::planning::Domain>, qel::formalism::Repository>;

/// A classifier stored in an Uns policy repository.
using ClassifierView = ps::PolicyView<Classifier, Repository>;

/// Made by the kr library. Reads the classifier `description` (the printed
/// text form of classifiers) and interns it into `repository`: each declared
/// feature (its Uns boolean constructor in the repository's constructor
/// repository, its concrete feature and its feature), then each clause's
/// literals and the clause, then the classifier, in text order, equal records
/// once. Predicate and object names resolve in the domain's formalism layer.
/// Throws `std::invalid_argument` "The constructor repository was made for another
/// PlanningDomain object than the domain given: make both from one
/// PlanningDomain." when that layer is neither the constructor
/// repository's nor one of its parents, and the `SemanticError` classes for
/// malformed texts; a failed parse interns nothing. While a search reads
/// `repository`, throws `std::runtime_error` "The repository is in use by a
/// running search or termination test." before reading the text.
ClassifierView parse_classifier(const std::string& description, DomainView domain, Repository& repository);

}
