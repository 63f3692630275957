/*
 * Compiles the lifted tag's proof classes, search options and search function from the shared
 * templates.
 */
#include "kr/ps/base/python/sketch_search_binder.hpp"

namespace talvo::python
{

template void bind_sketch_proof_classes<qel::LiftedTag>(nb::module_&);
template void bind_sketch_search_options<qel::LiftedTag>(nb::module_&, const char*);
template void bind_find_solution<qel::LiftedTag>(nb::module_&);

}
