#include "foundation/python/submodule.hpp"
#include "kr/ps/base/python/bindings.hpp"
#include "kr/ps/ext/python/bindings.hpp"
#include "kr/ps/python/bindings.hpp"

namespace talvo::python
{

/// The order is part of the interface: the submodules are made in this order.
void define_kr_ps_module(nb::module_& m)
{
    define_submodule(m, "base", define_kr_ps_base_module);
    define_submodule(m, "ext", define_kr_ps_ext_module);
}

}
