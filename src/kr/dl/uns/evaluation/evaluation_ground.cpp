// The Uns family's evaluation entries on ground states, compiled once.
#include "kr/dl/semantics/engine.hpp"
#include "kr/dl/uns/evaluation/evaluate.hpp"
#include "kr/dl/uns/evaluation/evaluate_booleans.hpp"
#include "kr/dl/uns/evaluation/evaluate_numericals.hpp"

namespace talvo::kr::dl::semantics
{

// These four definitions answer the ground `extern template` lines of evaluate.hpp, which stop
// including files from instantiating the entries themselves. Dropping one leaves its callers with
// an undefined symbol at link time.
template DenotationView<ConceptTag> evaluate(const BasicConstructorRepository<UnsFamilyTag>&, zub::Index<Constructor<UnsFamilyTag, ConceptTag>>, const EvaluationContext<UnsFamilyTag, qel::GroundTag>&, DistanceBuffers&);
template DenotationView<RoleTag> evaluate(const BasicConstructorRepository<UnsFamilyTag>&, zub::Index<Constructor<UnsFamilyTag, RoleTag>>, const EvaluationContext<UnsFamilyTag, qel::GroundTag>&, DistanceBuffers&);
// Boolean trees reach numerical children through the `n_` comparisons, so this entry relies on the
// numerical kind functions too.
template DenotationView<BooleanTag> evaluate(const BasicConstructorRepository<UnsFamilyTag>&, zub::Index<Constructor<UnsFamilyTag, BooleanTag>>, const EvaluationContext<UnsFamilyTag, qel::GroundTag>&, DistanceBuffers&);
template DenotationView<NumericalTag> evaluate(const BasicConstructorRepository<UnsFamilyTag>&, zub::Index<Constructor<UnsFamilyTag, NumericalTag>>, const EvaluationContext<UnsFamilyTag, qel::GroundTag>&, DistanceBuffers&);

}
