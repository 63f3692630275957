#include "module/definers.hpp"

// Filled as the subsystem is built.
namespace talvo::python
{

void bind_domain_context(nb::module_&) {}

void bind_task_contexts(nb::module_&) {}

}
