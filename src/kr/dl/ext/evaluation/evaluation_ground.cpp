// The Ext family's evaluation entries on ground states and its kinds on the
// plain road over them, compiled once.
#include "kr/dl/ext/evaluation/evaluate.hpp"
#include "kr/dl/ext/evaluation/references.hpp"
#include "kr/dl/semantics/engine.hpp"

namespace talvo::kr::dl::semantics
{

// Provides the out-of-line bodies behind the extern template declarations in evaluate.hpp and
// references.hpp, for the four categories over ground states. Units that include those headers
// rely on these definitions at link time, so a changed signature must change in both places. The
// reference kinds' evaluate_kind overloads must be visible here, because the engine templates are
// instantiated in this unit.
template DenotationView<ConceptTag> evaluate(const BasicConstructorRepository<ExtFamilyTag>&, zub::Index<Constructor<ExtFamilyTag, ConceptTag>>, const EvaluationContext<ExtFamilyTag, qel::GroundTag>&, DistanceBuffers&);
template DenotationView<RoleTag> evaluate(const BasicConstructorRepository<ExtFamilyTag>&, zub::Index<Constructor<ExtFamilyTag, RoleTag>>, const EvaluationContext<ExtFamilyTag, qel::GroundTag>&, DistanceBuffers&);
template DenotationView<BooleanTag> evaluate(const BasicConstructorRepository<ExtFamilyTag>&, zub::Index<Constructor<ExtFamilyTag, BooleanTag>>, const EvaluationContext<ExtFamilyTag, qel::GroundTag>&, DistanceBuffers&);
template DenotationView<NumericalTag> evaluate(const BasicConstructorRepository<ExtFamilyTag>&, zub::Index<Constructor<ExtFamilyTag, NumericalTag>>, const EvaluationContext<ExtFamilyTag, qel::GroundTag>&, DistanceBuffers&);


// These match the extern declarations beside ExtGroundPlainFrame. Unlike evaluate, they take a
// frame instead of a context and distance buffers, and return a pooled working value, not a view.
template PooledDenotation<ConceptTag> compute_denotation(const BasicConstructorRepository<ExtFamilyTag>&, zub::Index<Constructor<ExtFamilyTag, ConceptTag>>, const ExtGroundPlainFrame&);
template PooledDenotation<RoleTag> compute_denotation(const BasicConstructorRepository<ExtFamilyTag>&, zub::Index<Constructor<ExtFamilyTag, RoleTag>>, const ExtGroundPlainFrame&);
template PooledDenotation<BooleanTag> compute_denotation(const BasicConstructorRepository<ExtFamilyTag>&, zub::Index<Constructor<ExtFamilyTag, BooleanTag>>, const ExtGroundPlainFrame&);
template PooledDenotation<NumericalTag> compute_denotation(const BasicConstructorRepository<ExtFamilyTag>&, zub::Index<Constructor<ExtFamilyTag, NumericalTag>>, const ExtGroundPlainFrame&);

}
