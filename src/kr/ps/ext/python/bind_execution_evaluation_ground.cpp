/*
 * Instantiates the evaluation binders for the ground tag, in their own translation unit.
 */
#include "kr/ps/ext/python/execution_evaluation_binder.hpp"

namespace talvo::python
{

template void bind_evaluation_context_and_environment<qel::GroundTag>(nb::module_& m);
template void bind_feature_evaluation<qel::GroundTag>(nb::module_& m);

}
