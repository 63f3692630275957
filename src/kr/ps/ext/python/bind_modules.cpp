#include "kr/ps/ext/python/bindings.hpp"

namespace talvo::python
{

// Modules: filled as the family is built.
void bind_ext_modules(nb::module_&, ExtPolicyRepositoryClass&) {}

// Module programs: filled as the family is built.
void bind_ext_module_programs(nb::module_&, ExtPolicyRepositoryClass&) {}

}
