#include "kr/ps/ext/python/bindings.hpp"

namespace talvo::python
{

// The condition variants of `kr.ps.ext`: filled as the family is built.
void bind_ext_condition_variants(nb::module_&, ExtPolicyRepositoryClass&) {}

// The concrete condition variant and the four condition kinds of
// `kr.ps.ext.dl`: filled as the family is built.
void bind_ext_conditions(nb::module_&, ExtPolicyRepositoryClass&) {}

}
