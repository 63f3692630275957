#include "foundation/python/submodule.hpp"
#include "kr/dl/python/bindings.hpp"
#include "kr/ps/python/bindings.hpp"
#include "kr/python/bindings.hpp"
#include "kr/uns/python/bindings.hpp"

namespace talvo::python
{

/// The order is part of the interface: the root objects come first, so that
/// every submodule's signatures can name them, then the submodules in this
/// order.
void define_kr_module(nb::module_& m)
{
    install_stop_check();
    register_semantic_errors(m);
    bind_domain_context(m);
    bind_task_contexts(m);
    define_submodule(m, "dl", define_kr_dl_module);
    define_submodule(m, "ps", define_kr_ps_module);
    define_submodule(m, "uns", define_kr_uns_module);
}

}
