#include "module/definers.hpp"

// Filled as the subsystem is built.
namespace talvo::python
{

void define_serialization_module(nb::module_&) {}

}
