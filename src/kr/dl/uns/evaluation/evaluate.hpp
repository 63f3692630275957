#pragma once

// Evaluating an Uns constructor on the state of an Uns evaluation context:
// the entries of kr/dl/semantics/evaluate.hpp for the Uns family, compiled
// once (evaluation_ground.cpp, evaluation_lifted.cpp). The boolean entry is
// what classifiers call once per feature and state; they read the truth value
// from the returned denotation.
//
// The Uns family has no denotation caches: every call evaluates the whole
// tree again. Only the root is interned, so one call adds at most one record
// (and for a concept or role one word vector) to the denotation repository.
// Objects are the domain's constants and the task's objects (n of them); an
// object index at or above n, named by a constructor or an atom, is no object
// of the state's task: it sets no bit and lies in no row, so a role-fillers
// concept that lists it is empty. An object index that no layer of the
// planning repository holds raises std::out_of_range "Symbol index not found
// in any repository layer.". One evaluation at a time per builder and per
// denotation repository; nothing locks.

#include "kr/dl/semantics/evaluate.hpp"
#include "kr/dl/uns/kinds.hpp"

namespace talvo::kr::dl::semantics
{

extern template DenotationView<ConceptTag> evaluate(const BasicConstructorRepository<UnsFamilyTag>&, zub::Index<Constructor<UnsFamilyTag, ConceptTag>>, const EvaluationContext<UnsFamilyTag, qel::GroundTag>&, DistanceBuffers&);
extern template DenotationView<RoleTag> evaluate(const BasicConstructorRepository<UnsFamilyTag>&, zub::Index<Constructor<UnsFamilyTag, RoleTag>>, const EvaluationContext<UnsFamilyTag, qel::GroundTag>&, DistanceBuffers&);
extern template DenotationView<BooleanTag> evaluate(const BasicConstructorRepository<UnsFamilyTag>&, zub::Index<Constructor<UnsFamilyTag, BooleanTag>>, const EvaluationContext<UnsFamilyTag, qel::GroundTag>&, DistanceBuffers&);
extern template DenotationView<NumericalTag> evaluate(const BasicConstructorRepository<UnsFamilyTag>&, zub::Index<Constructor<UnsFamilyTag, NumericalTag>>, const EvaluationContext<UnsFamilyTag, qel::GroundTag>&, DistanceBuffers&);
extern template DenotationView<ConceptTag> evaluate(const BasicConstructorRepository<UnsFamilyTag>&, zub::Index<Constructor<UnsFamilyTag, ConceptTag>>, const EvaluationContext<UnsFamilyTag, qel::LiftedTag>&, DistanceBuffers&);
extern template DenotationView<RoleTag> evaluate(const BasicConstructorRepository<UnsFamilyTag>&, zub::Index<Constructor<UnsFamilyTag, RoleTag>>, const EvaluationContext<UnsFamilyTag, qel::LiftedTag>&, DistanceBuffers&);
extern template DenotationView<BooleanTag> evaluate(const BasicConstructorRepository<UnsFamilyTag>&, zub::Index<Constructor<UnsFamilyTag, BooleanTag>>, const EvaluationContext<UnsFamilyTag, qel::LiftedTag>&, DistanceBuffers&);
extern template DenotationView<NumericalTag> evaluate(const BasicConstructorRepository<UnsFamilyTag>&, zub::Index<Constructor<UnsFamilyTag, NumericalTag>>, const EvaluationContext<UnsFamilyTag, qel::LiftedTag>&, DistanceBuffers&);

}
