// The Base family's cached evaluation entries on ground states and its kinds
// on that road, compiled once.
#include "kr/dl/semantics/cached_engine.hpp"

namespace talvo::kr::dl::semantics
{

// Covers ground states only; the lifted expansion of this macro is in
// cached_evaluation_lifted.cpp, which has no `compute_denotation` lines beside it.
TALVO_CACHED_EVALUATIONS(, qel::GroundTag)

template PooledDenotation<ConceptTag> compute_denotation(const BasicConstructorRepository<BaseFamilyTag>&, zub::Index<Constructor<BaseFamilyTag, ConceptTag>>, const BaseGroundCachedFrame&);
// An explicit instantiation emits code here without any caller, so its signature must match the
// template's exactly, const and references included.
template PooledDenotation<RoleTag> compute_denotation(const BasicConstructorRepository<BaseFamilyTag>&, zub::Index<Constructor<BaseFamilyTag, RoleTag>>, const BaseGroundCachedFrame&);
template PooledDenotation<BooleanTag> compute_denotation(const BasicConstructorRepository<BaseFamilyTag>&, zub::Index<Constructor<BaseFamilyTag, BooleanTag>>, const BaseGroundCachedFrame&);
template PooledDenotation<NumericalTag> compute_denotation(const BasicConstructorRepository<BaseFamilyTag>&, zub::Index<Constructor<BaseFamilyTag, NumericalTag>>, const BaseGroundCachedFrame&);

}
