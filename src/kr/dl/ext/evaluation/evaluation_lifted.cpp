// The Ext family's evaluation entries on lifted states, compiled once.
#include "kr/dl/ext/evaluation/evaluate.hpp"
#include "kr/dl/ext/evaluation/references.hpp"
#include "kr/dl/semantics/engine.hpp"

namespace talvo::kr::dl::semantics
{

// Defines the lifted-state half of the evaluate instantiations that evaluate.hpp declares extern,
// one for each of the four categories. The context's LiftedTag is what separates these signatures
// from the ground ones. Dropping one leaves callers of that category with an unresolved symbol at
// link time, since the extern declaration suppresses implicit instantiation in their own units.
template DenotationView<ConceptTag> evaluate(const BasicConstructorRepository<ExtFamilyTag>&, zub::Index<Constructor<ExtFamilyTag, ConceptTag>>, const EvaluationContext<ExtFamilyTag, qel::LiftedTag>&, DistanceBuffers&);
template DenotationView<RoleTag> evaluate(const BasicConstructorRepository<ExtFamilyTag>&, zub::Index<Constructor<ExtFamilyTag, RoleTag>>, const EvaluationContext<ExtFamilyTag, qel::LiftedTag>&, DistanceBuffers&);
template DenotationView<BooleanTag> evaluate(const BasicConstructorRepository<ExtFamilyTag>&, zub::Index<Constructor<ExtFamilyTag, BooleanTag>>, const EvaluationContext<ExtFamilyTag, qel::LiftedTag>&, DistanceBuffers&);
template DenotationView<NumericalTag> evaluate(const BasicConstructorRepository<ExtFamilyTag>&, zub::Index<Constructor<ExtFamilyTag, NumericalTag>>, const EvaluationContext<ExtFamilyTag, qel::LiftedTag>&, DistanceBuffers&);

}
