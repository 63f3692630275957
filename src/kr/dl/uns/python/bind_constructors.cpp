#include "kr/dl/uns/python/bindings.hpp"

// Filled as the subsystem is built.
namespace talvo::python
{

void bind_uns_evaluation_contexts(nb::module_&) {}

}
