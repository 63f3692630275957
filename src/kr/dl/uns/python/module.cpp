#include "kr/dl/uns/python/bindings.hpp"

// Filled as the subsystem is built.
namespace talvo::python
{

void define_kr_dl_uns_module(nb::module_&) {}

}
