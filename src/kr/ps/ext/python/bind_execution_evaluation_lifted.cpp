/*
 * Instantiates the evaluation binders for the lifted tag, in their own translation unit.
 */
#include "kr/ps/ext/python/execution_evaluation_binder.hpp"

namespace talvo::python
{

template void bind_evaluation_context_and_environment<qel::LiftedTag>(nb::module_& m);
template void bind_feature_evaluation<qel::LiftedTag>(nb::module_& m);

}
