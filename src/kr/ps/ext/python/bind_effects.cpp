#include "kr/ps/ext/python/bindings.hpp"

namespace talvo::python
{

// The effect variants of `kr.ps.ext`: filled as the family is built.
void bind_ext_effect_variants(nb::module_&, ExtPolicyRepositoryClass&) {}

// The concrete effect variant and the six effect kinds of `kr.ps.ext.dl`:
// filled as the family is built.
void bind_ext_effects(nb::module_&, ExtPolicyRepositoryClass&) {}

}
