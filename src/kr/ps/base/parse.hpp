#pragma once

#include "foundation/index.hpp"
#include "foundation/view.hpp"
#include "kr/ps/repository.hpp"
#include "qel/formalism/repository.hpp"

#include <string>

namespace talvo::kr::ps::base::dl
{

/// A planning domain inside the formalism layer that holds it.
using DomainView = zub::View<zub::Index<qel::formalism::planning::Domain>, qel::formalism::Repository>;

/// The Base policy repository, and the view of a sketch stored in one.
using PolicyRepository = ps::Repository<BaseFamilyTag>;
using SketchView = PolicyView<Sketch, PolicyRepository>;

/// Made by the kr library. Reads the sketch `description` (the printed text
/// form of sketches, layout-free) and interns its features, conditions,
/// effects, rules and the sketch into `repository`, the features'
/// expressions into its constructor repository, predicate names resolving in
/// `domain`'s formalism layer. Throws `std::invalid_argument` "The constructor repository was made for another
/// PlanningDomain object than the domain given: make both from one
/// PlanningDomain." when that layer is neither
/// the constructor repository's nor one of its parents, and the
/// `SemanticError` classes for malformed texts; a failed parse interns
/// nothing. While a search or termination test reads `repository`, throws
/// `std::runtime_error` "The repository is in use by a running search,
/// termination test or feature generation." before reading the text.
SketchView parse_sketch(const std::string& description, DomainView domain, PolicyRepository& repository);

}
