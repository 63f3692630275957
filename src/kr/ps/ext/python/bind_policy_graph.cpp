/*
 * Binds the module policy graph and its vertex label for Python, the label before the graph. The
 * lifetime specialization stands ahead of the binder calls because a template must be specialized
 * before the first use that would instantiate it.
 */
#include "kr/ps/ext/python/bindings.hpp"
#include "kr/ps/ext/termination.hpp"
#include "kr/ps/python/termination_binder.hpp"

namespace talvo::graphs::python
{
/// A vertex label read from a module policy graph keeps the graph alive, as
/// its rule variants do.
template<>
inline constexpr bool label_keeps_graph_alive<kr::ps::ext::dl::ModulePolicyGraphVertexLabel> = true;
}

namespace talvo::python
{

void bind_module_policy_graph(nb::module_& m)
{
    using namespace kr::ps::ext::dl;
    using namespace kr::ps::python;
    using zub::python::record_member;
    // Each `record_member` pairs a Python attribute name with the member it reads; the string is
    // independent of the C++ name, so renaming the member leaves Python unchanged.
    bind_policy_graph_label(m,
                            "ModulePolicyGraphVertexLabel",
                            record_member("boolean_values", &ModulePolicyGraphVertexLabel::boolean_values),
                            record_member("numerical_values", &ModulePolicyGraphVertexLabel::numerical_values),
                            record_member("memory_state", &ModulePolicyGraphVertexLabel::memory_state));
    bind_policy_graph<ModulePolicyGraph>(m, "ModulePolicyGraph");
}

}
