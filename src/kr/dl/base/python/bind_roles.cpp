#include "kr/dl/base/python/bindings.hpp"
#include "kr/dl/python/constructor_binder.hpp"

namespace talvo::python
{

// The Index classes of the Base role kinds, then their Data classes, then their
// View classes, each in kind order.
void bind_base_roles(nb::module_& m)
{
    kr::dl::python::bind_kind_classes<kr::BaseFamilyTag, kr::dl::RoleTag>(m);
}

}
