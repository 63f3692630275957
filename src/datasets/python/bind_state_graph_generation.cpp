#include "datasets/python/bindings.hpp"
#include "datasets/python/tag_names.hpp"
#include "datasets/state_graph_generation.hpp"
#include "foundation/python/class_triple.hpp"
#include "foundation/python/max_time_property.hpp"

#include <nanobind/stl/optional.h>
#include <nanobind/stl/shared_ptr.h>

#include <memory>

namespace talvo::python
{

namespace
{
using Options = datasets::StateGraphGenerationOptions;
}

void bind_state_graph_generation_options(nb::module_& m)
{
    nb::class_<Options> cls(m, "StateGraphGenerationOptions");
    cls.def(nb::init<>());
    zub::python::bind_member_property(cls, "max_num_states", &Options::max_num_states);
    bind_max_time_property(cls);
}

namespace
{
/// The library's uniquely owned results become shared handles, which the new
/// Python objects store.
template<typename P>
std::shared_ptr<typename P::element_type> shared(P owned)
{
    return std::shared_ptr<typename P::element_type>(std::move(owned));
}

template<typename T>
std::shared_ptr<datasets::StateGraph<T>> generate(const std::shared_ptr<datasets::TaskSearchContext<T>>& context, const datasets::StateGraphGenerationOptions& options)
{
    return shared(datasets::generate_state_graph(*context, options));
}

template<typename T>
std::shared_ptr<datasets::StateGraphGenerationResult<T>> generate_result(const std::shared_ptr<datasets::TaskSearchContext<T>>& context,
                                                                         const datasets::StateGraphGenerationOptions& options)
{
    return std::make_shared<datasets::StateGraphGenerationResult<T>>(datasets::generate_state_graph_result(*context, options));
}

template<typename T>
std::shared_ptr<datasets::AnnotatedStateGraph<T>>
annotate(const std::shared_ptr<datasets::TaskSearchContext<T>>& context, const datasets::StateGraph<T>& graph, datasets::StateGraphCostMode cost_mode)
{
    return shared(datasets::annotate_state_graph(*context, graph, cost_mode));
}

template<typename T>
const datasets::StateGraph<T>* result_graph(const datasets::StateGraphGenerationResult<T>& result)
{
    return result.graph.get();
}
}

template<typename T>
void bind_state_graph_generation(nb::module_& m)
{
    using Result = datasets::StateGraphGenerationResult<T>;

    // No constructor: results come from generation only.
    nb::class_<Result>(m, tagged_name<T>("StateGraphGenerationResult").c_str())
        .def_prop_ro("graph", &result_graph<T>, nb::rv_policy::reference_internal)
        .def_ro("status", &Result::status);

    // Each function gets a default options object of its own, made here.
    m.def(tagged_function_name<T>("generate_", "_state_graph").c_str(), &generate<T>, nb::arg("context"), nb::arg("options") = Options());
    m.def(tagged_function_name<T>("generate_", "_state_graph_result").c_str(), &generate_result<T>, nb::arg("context"), nb::arg("options") = Options());
    m.def(tagged_function_name<T>("annotate_", "_state_graph").c_str(), &annotate<T>, nb::arg("context"), nb::arg("graph"), nb::arg("cost_mode").noconvert());
}

template void bind_state_graph_generation<qel::GroundTag>(nb::module_&);
template void bind_state_graph_generation<qel::LiftedTag>(nb::module_&);

}
