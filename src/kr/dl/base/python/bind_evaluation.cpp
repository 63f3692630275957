/*
 * Registers the Base evaluation context classes by instantiating the shared binder for
 * `BaseFamilyTag`.
 */
#include "kr/dl/base/python/bindings.hpp"
#include "kr/dl/semantics/python/evaluation_binder.hpp"

namespace talvo::python
{

// GroundEvaluationContext, then LiftedEvaluationContext.
void bind_base_evaluation_contexts(nb::module_& m)
{
    bind_evaluation_contexts<kr::BaseFamilyTag>(m);
}

}
