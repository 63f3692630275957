#include "foundation/python/submodule.hpp"
#include "kr/dl/base/python/bindings.hpp"
#include "kr/dl/ext/python/bindings.hpp"
#include "kr/dl/python/bindings.hpp"
#include "kr/dl/uns/python/bindings.hpp"

namespace talvo::python
{

/// The order is part of the interface: the families' submodules are made in
/// this order.
void define_kr_dl_module(nb::module_& m)
{
    define_submodule(m, "base", define_kr_dl_base_module);
    define_submodule(m, "ext", define_kr_dl_ext_module);
    define_submodule(m, "uns", define_kr_dl_uns_module);
}

}
