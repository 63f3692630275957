#include "kr/ps/ext/python/bindings.hpp"

namespace talvo::python
{

// The seven module rule kinds: filled as the family is built.
void bind_ext_rule_kinds(nb::module_&, ExtPolicyRepositoryClass&) {}

// The rule variants: filled as the family is built.
void bind_ext_rule_variants(nb::module_&, ExtPolicyRepositoryClass&) {}

}
