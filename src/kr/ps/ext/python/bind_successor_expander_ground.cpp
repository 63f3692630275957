/*
 * Instantiates the shared successor-expander binder for the ground tag.
 */
#include "kr/ps/ext/python/successor_expander_binder.hpp"

namespace talvo::python
{

void bind_ground_successor_expander(nb::module_& m)
{
    successor_expander::bind<qel::GroundTag>(m);
}

}
