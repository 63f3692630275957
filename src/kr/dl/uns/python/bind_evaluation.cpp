#include "kr/dl/semantics/python/evaluation_binder.hpp"
#include "kr/dl/uns/python/bindings.hpp"

namespace talvo::python
{

// GroundEvaluationContext, then LiftedEvaluationContext: the last names of
// `kr.dl.uns.semantics`.
void bind_uns_evaluation_contexts(nb::module_& m)
{
    bind_evaluation_contexts<kr::UnsFamilyTag>(m);
}

}
