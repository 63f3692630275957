/*
 * Registers the two types of the sketch search that do not depend on the state tag, the edge label
 * and the status, so they are bound once and serve the ground and the lifted classes alike.
 */
#include "datasets/python/label_binder.hpp"
#include "kr/ps/base/proof_graph.hpp"
#include "kr/ps/base/python/bindings.hpp"

#include <nanobind/stl/optional.h>

namespace talvo::python
{

void bind_sketch_proof_edge_label(nb::module_& m)
{
    using kr::ps::base::SketchProofEdgeLabel;
    using kr::ps::base::SketchProofStatus;

    // Made by the search and by the proof graphs only: no constructor.
    nb::class_<SketchProofEdgeLabel> label(m, "SketchProofEdgeLabel");
    datasets::python::bind_read_only_label_field(label, "transition", &SketchProofEdgeLabel::transition);
    // An edge without a rule reads as None, through the optional caster included above.
    datasets::python::bind_read_only_label_field(label, "rule", &SketchProofEdgeLabel::rule);
    datasets::python::bind_label_protocol(label);

    nb::enum_<SketchProofStatus>(m, "SketchProofStatus")
        .value("SUCCESS", SketchProofStatus::SUCCESS)
        .value("FAILURE", SketchProofStatus::FAILURE)
        .value("OUT_OF_TIME", SketchProofStatus::OUT_OF_TIME)
        .value("OUT_OF_STATES", SketchProofStatus::OUT_OF_STATES);
}

}
