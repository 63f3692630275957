#include "kr/ps/ext/python/bindings.hpp"

namespace talvo::python
{

// The extended features of `kr.ps.ext.dl`: filled as the family is built.
void bind_ext_features(nb::module_&, ExtPolicyRepositoryClass&) {}

}
