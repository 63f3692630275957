#include "datasets/python/tag_names.hpp"
#include "kr/ps/ext/execution/execution_builder.hpp"
#include "kr/ps/ext/execution/execution_repository.hpp"
#include "kr/ps/ext/execution/records.hpp"
#include "kr/ps/ext/python/bindings.hpp"

#include <type_traits>

namespace talvo::python
{

namespace
{
/// A plain enumeration, without docstring.
void bind_execution_phase(nb::module_& m)
{
    nb::enum_<kr::ps::ext::ExecutionPhase>(m, "ExecutionPhase")
        .value("INTERNAL", kr::ps::ext::ExecutionPhase::INTERNAL)
        .value("EXTERNAL", kr::ps::ext::ExecutionPhase::EXTERNAL);
}

/// The proof, search and step classes of the tag; the successor expander
/// follows them.
template<typename T>
void bind_proofs_searches_and_steps(nb::module_& m)
{
    if constexpr (std::is_same_v<T, qel::GroundTag>)
    {
        bind_ground_module_program_search_classes(m);
    }
    else
    {
        bind_lifted_module_program_search_classes(m);
    }
}

// The place of the search functions that a later part of the subsystem adds;
// empty until it does.
void bind_search_functions(nb::module_&) {}

/// The per-tag classes, in this order: the repository and the builder (no
/// constructors: a task context owns them), the evaluation context and
/// environment, the feature-evaluation functions, the four execution-record
/// views, then the proof labels, graphs, results, options and steps, and the
/// successor expander last.
template<typename T>
void bind_execution_for(nb::module_& m)
{
    nb::class_<kr::ps::ext::ExecutionRepository<T>>(m, tagged_name<T>("ExecutionRepository").c_str());
    nb::class_<kr::ps::ext::ExecutionBuilder<T>>(m, tagged_name<T>("ExecutionBuilder").c_str());
    bind_evaluation_context_and_environment<T>(m);
    bind_feature_evaluation<T>(m);
    if constexpr (std::is_same_v<T, qel::GroundTag>)
    {
        bind_ground_execution_records(m);
    }
    else
    {
        bind_lifted_execution_records(m);
    }
    bind_proofs_searches_and_steps<T>(m);
    if constexpr (std::is_same_v<T, qel::GroundTag>)
    {
        bind_ground_successor_expander(m);
    }
    else
    {
        bind_lifted_successor_expander(m);
    }
}
}

/// The order is part of the interface: classes and functions become visible
/// in this order, and the ground overloads of a function shared by both tags
/// come before the lifted ones.
void bind_module_program_execution(nb::module_& m)
{
    bind_execution_phase(m);
    bind_module_program_proof_status(m);
    bind_module_program_proof_state_transition(m);
    bind_module_program_proof_edge_label(m);
    bind_execution_for<qel::GroundTag>(m);
    bind_execution_for<qel::LiftedTag>(m);
    bind_search_functions(m);
}

}
