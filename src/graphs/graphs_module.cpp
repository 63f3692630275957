#include "module/definers.hpp"

// Filled as the subsystem is built.
namespace talvo::python
{

void define_graphs_module(nb::module_& m) { define_certificate_classes(m); }

}
