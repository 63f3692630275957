#include "kr/dl/python/constructor_binder.hpp"
#include "kr/dl/uns/python/bindings.hpp"

namespace talvo::python
{

// The Index classes of the Uns role kinds, then their Data classes, then their
// View classes, each in kind order.
void bind_uns_roles(nb::module_& m)
{
    kr::dl::python::bind_kind_classes<kr::UnsFamilyTag, kr::dl::RoleTag>(m);
}

}
