/*
 * Exposes the outcome of a module-program proof and the labels on its transitions and edges. The
 * two label classes follow one pattern: read-only fields, then the shared label protocol. Python
 * can therefore inspect them but neither make nor alter them through these bindings.
 */
#include "datasets/python/label_binder.hpp"
#include "kr/ps/ext/execution/proof_graph.hpp"
#include "kr/ps/ext/python/bindings.hpp"
#include "kr/ps/repository.hpp"

#include <nanobind/nanobind.h>
#include <nanobind/stl/optional.h>

namespace talvo::python
{

/// A plain enumeration, without docstring.
void bind_module_program_proof_status(nb::module_& m)
{
    using kr::ps::ext::ModuleProgramProofStatus;
    // The values are not exported into the module, so Python reaches them through the class, as in
    // `ModuleProgramProofStatus.SUCCESS`.
    nb::enum_<ModuleProgramProofStatus>(m, "ModuleProgramProofStatus")
        .value("SUCCESS", ModuleProgramProofStatus::SUCCESS)
        .value("FAILURE", ModuleProgramProofStatus::FAILURE)
        .value("OUT_OF_TIME", ModuleProgramProofStatus::OUT_OF_TIME)
        .value("OUT_OF_STATES", ModuleProgramProofStatus::OUT_OF_STATES);
}

// Labels are made by the search and the proof graphs only: no constructor.

void bind_module_program_proof_state_transition(nb::module_& m)
{
    using L = kr::ps::ext::ModuleProgramProofStateTransition;
    nb::class_<L> cls(m, "ModuleProgramProofStateTransition");
    datasets::python::bind_read_only_label_field(cls, "action", &L::action);
    datasets::python::bind_read_only_label_field(cls, "cost", &L::cost);
    datasets::python::bind_label_protocol(cls);
}

/// One class for both tags, also reachable under the two tagged names.
void bind_module_program_proof_edge_label(nb::module_& m)
{
    using L = kr::ps::ext::ModuleProgramProofEdgeLabel;
    nb::class_<L> cls(m, "ModuleProgramProofEdgeLabel");
    datasets::python::bind_read_only_label_field(cls, "state_transition", &L::state_transition);
    datasets::python::bind_read_only_label_field(cls, "rule", &L::rule);
    datasets::python::bind_label_protocol(cls);
    // Both names refer to the same type object, so an `isinstance` check against either one
    // accepts the edge labels of both tags and cannot tell them apart.
    m.attr("GroundModuleProgramProofEdgeLabel") = cls;
    m.attr("LiftedModuleProgramProofEdgeLabel") = cls;
}

}
