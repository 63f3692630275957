/*
 * Instantiates the state graph family bindings for the ground tag.
 */
#include "datasets/python/state_graph_families.hpp"

namespace talvo::python
{
template void bind_state_graph_families<qel::GroundTag>(nb::module_&);
}
