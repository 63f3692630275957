#include "module/definers.hpp"

// Filled as the subsystem is built.
namespace talvo::python
{

void define_kr_ps_ext_module(nb::module_&) {}

}
