#include "kr/ps/ext/python/bindings.hpp"

namespace talvo::python
{

// The module specifications, `ModuleFactory` and the module parsers: filled
// as the subsystem is built.
void bind_ext_module_parsing(nb::module_&) {}

// The structural termination functions, their results and the module policy
// graphs: filled as the subsystem is built.
void bind_ext_module_termination(nb::module_&) {}

}
