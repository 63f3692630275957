// The Base family's evaluation entries on lifted states, compiled once.
#include "kr/dl/semantics/engine.hpp"

namespace talvo::kr::dl::semantics
{

// One explicit instantiation per category. Each emits its code here without a caller, so the
// parameter types must match a template visible through engine.hpp.
template DenotationView<ConceptTag> evaluate(const BasicConstructorRepository<BaseFamilyTag>&, zub::Index<Constructor<BaseFamilyTag, ConceptTag>>, const EvaluationContext<BaseFamilyTag, qel::LiftedTag>&, DistanceBuffers&);
template DenotationView<RoleTag> evaluate(const BasicConstructorRepository<BaseFamilyTag>&, zub::Index<Constructor<BaseFamilyTag, RoleTag>>, const EvaluationContext<BaseFamilyTag, qel::LiftedTag>&, DistanceBuffers&);
template DenotationView<BooleanTag> evaluate(const BasicConstructorRepository<BaseFamilyTag>&, zub::Index<Constructor<BaseFamilyTag, BooleanTag>>, const EvaluationContext<BaseFamilyTag, qel::LiftedTag>&, DistanceBuffers&);
// The distance buffers are a non-const reference in all four signatures, not just in this one, so
// callers pass them whatever the category.
template DenotationView<NumericalTag> evaluate(const BasicConstructorRepository<BaseFamilyTag>&, zub::Index<Constructor<BaseFamilyTag, NumericalTag>>, const EvaluationContext<BaseFamilyTag, qel::LiftedTag>&, DistanceBuffers&);

}
