/*
 * Binds the ground tag's proof and search classes by forwarding to the shared template.
 */
#include "kr/ps/ext/python/execution_search_binder.hpp"

namespace talvo::python
{

void bind_ground_module_program_search_classes(nb::module_& m)
{
    bind_module_program_search_classes<qel::GroundTag>(m);
}

}
