// The Base family's cached evaluation entries on ground and on lifted states,
// and its kinds on the road over ground states, compiled once. One unit holds
// both: the lifted entries compiled apart inline more of the kinds into each
// step, whose frame then takes more stack per level than a thread of 128 KiB
// has for the deepest constructors.
#include "kr/dl/semantics/cached_engine.hpp"

namespace talvo::kr::dl::semantics
{

TALVO_CACHED_EVALUATIONS(, qel::GroundTag)

template PooledDenotation<ConceptTag> compute_denotation(const BasicConstructorRepository<BaseFamilyTag>&, zub::Index<Constructor<BaseFamilyTag, ConceptTag>>, const BaseGroundCachedFrame&);
template PooledDenotation<RoleTag> compute_denotation(const BasicConstructorRepository<BaseFamilyTag>&, zub::Index<Constructor<BaseFamilyTag, RoleTag>>, const BaseGroundCachedFrame&);
template PooledDenotation<BooleanTag> compute_denotation(const BasicConstructorRepository<BaseFamilyTag>&, zub::Index<Constructor<BaseFamilyTag, BooleanTag>>, const BaseGroundCachedFrame&);
template PooledDenotation<NumericalTag> compute_denotation(const BasicConstructorRepository<BaseFamilyTag>&, zub::Index<Constructor<BaseFamilyTag, NumericalTag>>, const BaseGroundCachedFrame&);

TALVO_CACHED_EVALUATIONS(, qel::LiftedTag)

}
