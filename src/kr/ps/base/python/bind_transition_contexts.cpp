/*
 * Binds the transition contexts that rules are tested on, one instance of the shared binder for
 * each of the two state tags.
 */
#include "kr/ps/base/python/bindings.hpp"
#include "kr/ps/python/transition_context_binder.hpp"

namespace talvo::python
{

/// `GroundEvaluationContext`, then `LiftedEvaluationContext`.
void bind_base_transition_contexts(nb::module_& m)
{
    kr::ps::python::bind_transition_context<kr::BaseFamilyTag, qel::GroundTag>(m, "GroundEvaluationContext");
    kr::ps::python::bind_transition_context<kr::BaseFamilyTag, qel::LiftedTag>(m, "LiftedEvaluationContext");
}

}
