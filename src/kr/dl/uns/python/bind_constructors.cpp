#include "kr/dl/uns/python/bindings.hpp"

// Filled as the subsystem is built.
namespace talvo::python
{

void bind_uns_concepts(nb::module_&) {}

void bind_uns_roles(nb::module_&) {}

void bind_uns_booleans(nb::module_&) {}

void bind_uns_numericals(nb::module_&) {}

}
