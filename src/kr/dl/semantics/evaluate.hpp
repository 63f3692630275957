#pragma once

// Evaluating a constructor on the state of an evaluation context. The
// definitions are in engine.hpp; the Base family's are compiled once into the
// core library (base/evaluation/evaluation_ground.cpp and _lifted.cpp).

#include "kr/dl/constructor_repository.hpp"
#include "kr/dl/semantics/denotations.hpp"
#include "kr/dl/semantics/evaluation_context.hpp"
#include "qel/tags.hpp"

#include <cstdint>
#include <vector>

namespace talvo::kr::dl::semantics
{

/// The scratch of the Distance kind's breadth-first search: reused by every
/// Distance evaluated within one top-level call (a search never starts while
/// another runs: children are computed first).
struct DistanceBuffers
{
    std::vector<std::uint32_t> queue;
    std::vector<std::uint32_t> distances;
};

/// The denotation of constructor `index` of `repository` on the context's
/// state, interned into the context's denotation repository (children are
/// computed as working values from the context's builder and given back;
/// only the result is interned). Equal denotations give the same index.
/// Errors: `std::invalid_argument` when the formalism layer of the state's
/// task is neither the repository's nor a child of it (a task of the domain
/// the repository was made for), thrown before anything is read: "The
/// constructor repository serves the states of another task read from the
/// same PlanningDomain as the state's task: make it from that PlanningDomain,
/// or from the domain of the state's task." for a repository over another
/// task of the same reading of the domain, "The state's task was made for
/// another PlanningDomain object than the constructor repository's: make both
/// from one PlanningDomain." for one over another reading;
/// std::runtime_error "variant::apply: no value" for a category record that
/// holds no kind; std::out_of_range for an index a table does not
/// hold or a planning symbol no layer holds. On a throw every working value
/// is back in the builder and nothing is interned. Objects at or above the
/// state's object count (named by a constructor or an atom) are no objects of
/// the state's task: they set no bit and lie in no row, so a role-fillers
/// concept that lists one is empty. One evaluation at a time per builder and
/// per denotation repository; nothing locks.
///
/// Native callers that evaluate in a loop pass their own `buffers`, so that a
/// Distance search allocates nothing once they have grown.
template<typename C, typename F, typename T>
DenotationView<C> evaluate(const BasicConstructorRepository<F>& repository,
                           zub::Index<Constructor<F, C>> index,
                           const EvaluationContext<F, T>& context,
                           DistanceBuffers& buffers);

/// The same with buffers of its own.
template<typename C, typename F, typename T>
DenotationView<C> evaluate(const BasicConstructorRepository<F>& repository, zub::Index<Constructor<F, C>> index, const EvaluationContext<F, T>& context)
{
    DistanceBuffers buffers;
    return evaluate(repository, index, context, buffers);
}

/// The same for the constructor a view names.
template<typename C, typename F, typename T>
DenotationView<C> evaluate(const ConstructorView<Constructor<F, C>, F>& constructor, const EvaluationContext<F, T>& context)
{
    return evaluate(constructor.get_repository(), constructor.get_index(), context);
}

// The Base family's entries, compiled once.
extern template DenotationView<ConceptTag> evaluate(const BasicConstructorRepository<BaseFamilyTag>&, zub::Index<Constructor<BaseFamilyTag, ConceptTag>>, const EvaluationContext<BaseFamilyTag, qel::GroundTag>&, DistanceBuffers&);
extern template DenotationView<RoleTag> evaluate(const BasicConstructorRepository<BaseFamilyTag>&, zub::Index<Constructor<BaseFamilyTag, RoleTag>>, const EvaluationContext<BaseFamilyTag, qel::GroundTag>&, DistanceBuffers&);
extern template DenotationView<BooleanTag> evaluate(const BasicConstructorRepository<BaseFamilyTag>&, zub::Index<Constructor<BaseFamilyTag, BooleanTag>>, const EvaluationContext<BaseFamilyTag, qel::GroundTag>&, DistanceBuffers&);
extern template DenotationView<NumericalTag> evaluate(const BasicConstructorRepository<BaseFamilyTag>&, zub::Index<Constructor<BaseFamilyTag, NumericalTag>>, const EvaluationContext<BaseFamilyTag, qel::GroundTag>&, DistanceBuffers&);
extern template DenotationView<ConceptTag> evaluate(const BasicConstructorRepository<BaseFamilyTag>&, zub::Index<Constructor<BaseFamilyTag, ConceptTag>>, const EvaluationContext<BaseFamilyTag, qel::LiftedTag>&, DistanceBuffers&);
extern template DenotationView<RoleTag> evaluate(const BasicConstructorRepository<BaseFamilyTag>&, zub::Index<Constructor<BaseFamilyTag, RoleTag>>, const EvaluationContext<BaseFamilyTag, qel::LiftedTag>&, DistanceBuffers&);
extern template DenotationView<BooleanTag> evaluate(const BasicConstructorRepository<BaseFamilyTag>&, zub::Index<Constructor<BaseFamilyTag, BooleanTag>>, const EvaluationContext<BaseFamilyTag, qel::LiftedTag>&, DistanceBuffers&);
extern template DenotationView<NumericalTag> evaluate(const BasicConstructorRepository<BaseFamilyTag>&, zub::Index<Constructor<BaseFamilyTag, NumericalTag>>, const EvaluationContext<BaseFamilyTag, qel::LiftedTag>&, DistanceBuffers&);

}
