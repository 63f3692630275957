#include "kr/dl/base/python/bindings.hpp"

// Filled as the subsystem is built.
namespace talvo::python
{

void bind_base_concepts(nb::module_&) {}

void bind_base_roles(nb::module_&) {}

void bind_base_booleans(nb::module_&) {}

void bind_base_numericals(nb::module_&) {}

}
