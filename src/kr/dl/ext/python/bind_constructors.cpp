#include "kr/dl/ext/python/bindings.hpp"

// Filled as the subsystem is built.
namespace talvo::python
{

void bind_ext_concepts(nb::module_&) {}

void bind_ext_roles(nb::module_&) {}

void bind_ext_booleans(nb::module_&) {}

void bind_ext_numericals(nb::module_&) {}

}
