#include "graphs/python/container_binder.hpp"
#include "graphs/python/py_object_graphs.hpp"
#include "module/definers.hpp"

namespace talvo::python
{

void bind_dynamic_graph(nb::module_& m)
{
    using namespace talvo::graphs::python;
    nb::class_<PyDynamicGraph> cls(m, "DynamicGraph");
    bind_empty_construction_and_clear(cls);
    bind_text(cls);
    bind_queries(cls);
    bind_out_adjacency(cls);
    bind_in_adjacency(cls);
    bind_additions(cls);
    bind_removals(cls);
}

}
