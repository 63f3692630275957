/*
 * Compiles the ground tag's proof classes, search options and search function from the shared
 * templates.
 */
#include "kr/ps/base/python/sketch_search_binder.hpp"

namespace talvo::python
{

template void bind_sketch_proof_classes<qel::GroundTag>(nb::module_&);
template void bind_sketch_search_options<qel::GroundTag>(nb::module_&, const char*);
template void bind_find_solution<qel::GroundTag>(nb::module_&);

}
