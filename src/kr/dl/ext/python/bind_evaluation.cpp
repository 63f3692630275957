#include "kr/dl/ext/evaluation/context.hpp"
#include "kr/dl/ext/python/bindings.hpp"
#include "kr/dl/semantics/python/evaluation_binder.hpp"

namespace talvo::python
{

// The Ext contexts made in Python: every register slot and argument span empty.
void bind_ext_evaluation_contexts(nb::module_& m)
{
    bind_evaluation_contexts<kr::ExtFamilyTag>(m);
}

}
