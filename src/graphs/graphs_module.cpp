#include "module/definers.hpp"

// Filled as the subsystem is built.
namespace talvo::python
{

void define_graphs_module(nb::module_&) {}

}
