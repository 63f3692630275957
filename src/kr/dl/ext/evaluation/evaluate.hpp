#pragma once

// Evaluating Ext constructors: the generic `evaluate` of the engine on the
// Ext context, whose reference kinds read its registers and call arguments.
// The shared kinds run the same kind functions as the Base family's. The
// entries are compiled once into the core library (evaluation_ground.cpp,
// evaluation_lifted.cpp); native code that combines working values itself
// includes engine.hpp with references.hpp for `compute_denotation`.
//
// Besides the errors of the generic `evaluate`: a register identifier of 4 or
// more raises std::out_of_range "<category> register identifier <i> is out of
// range; max registers is 4.", an argument identifier at or past the count of
// its category's arguments std::out_of_range "<category> argument identifier
// <i> is out of range; argument count is <k>.", and a concept or role
// argument over another object count std::invalid_argument "BitsetSpan
// operands must have the same size.". Register objects at or above the
// object count are ignored. There is no cached evaluation for this family.

#include "kr/dl/ext/evaluation/context.hpp"
#include "kr/dl/ext/kinds.hpp"
#include "kr/dl/semantics/evaluate.hpp"

namespace talvo::kr::dl::semantics
{

extern template DenotationView<ConceptTag> evaluate(const BasicConstructorRepository<ExtFamilyTag>&, zub::Index<Constructor<ExtFamilyTag, ConceptTag>>, const EvaluationContext<ExtFamilyTag, qel::GroundTag>&, DistanceBuffers&);
extern template DenotationView<RoleTag> evaluate(const BasicConstructorRepository<ExtFamilyTag>&, zub::Index<Constructor<ExtFamilyTag, RoleTag>>, const EvaluationContext<ExtFamilyTag, qel::GroundTag>&, DistanceBuffers&);
extern template DenotationView<BooleanTag> evaluate(const BasicConstructorRepository<ExtFamilyTag>&, zub::Index<Constructor<ExtFamilyTag, BooleanTag>>, const EvaluationContext<ExtFamilyTag, qel::GroundTag>&, DistanceBuffers&);
extern template DenotationView<NumericalTag> evaluate(const BasicConstructorRepository<ExtFamilyTag>&, zub::Index<Constructor<ExtFamilyTag, NumericalTag>>, const EvaluationContext<ExtFamilyTag, qel::GroundTag>&, DistanceBuffers&);
extern template DenotationView<ConceptTag> evaluate(const BasicConstructorRepository<ExtFamilyTag>&, zub::Index<Constructor<ExtFamilyTag, ConceptTag>>, const EvaluationContext<ExtFamilyTag, qel::LiftedTag>&, DistanceBuffers&);
extern template DenotationView<RoleTag> evaluate(const BasicConstructorRepository<ExtFamilyTag>&, zub::Index<Constructor<ExtFamilyTag, RoleTag>>, const EvaluationContext<ExtFamilyTag, qel::LiftedTag>&, DistanceBuffers&);
extern template DenotationView<BooleanTag> evaluate(const BasicConstructorRepository<ExtFamilyTag>&, zub::Index<Constructor<ExtFamilyTag, BooleanTag>>, const EvaluationContext<ExtFamilyTag, qel::LiftedTag>&, DistanceBuffers&);
extern template DenotationView<NumericalTag> evaluate(const BasicConstructorRepository<ExtFamilyTag>&, zub::Index<Constructor<ExtFamilyTag, NumericalTag>>, const EvaluationContext<ExtFamilyTag, qel::LiftedTag>&, DistanceBuffers&);

}
