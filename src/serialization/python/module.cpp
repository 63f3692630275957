#include "serialization/python/bindings.hpp"

// Filled as the subsystem is built.
namespace talvo::python
{

void define_serialization_module(nb::module_&) {}

}
