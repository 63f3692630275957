#include "kr/dl/ext/python/bindings.hpp"
#include "kr/dl/python/constructor_binder.hpp"

namespace talvo::python
{

// The Index classes of the Ext role kinds, then their Data classes, then their
// View classes, each in kind order.
void bind_ext_roles(nb::module_& m)
{
    kr::dl::python::bind_kind_classes<kr::ExtFamilyTag, kr::dl::RoleTag>(m);
}

}
