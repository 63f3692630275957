#pragma once

#include <nanobind/nanobind.h>

// The binding steps of `datasets`, composed in python/module.cpp. Each fills
// the module it is given and propagates any failure as an exception. The
// templates take the planning tag (`qel::GroundTag` or `qel::LiftedTag`) and
// are instantiated in their own translation units.
namespace talvo::python
{
namespace nb = nanobind;

void define_datasets_module(nb::module_& m);

void bind_datasets_enumerations(nb::module_& m);
void bind_task_search_contexts(nb::module_& m);

// State graphs
void bind_state_graph_generation_options(nb::module_& m);
void bind_state_graph_edge_label(nb::module_& m);
template<typename T>
void bind_state_graph_vertex_labels(nb::module_& m);
template<typename T>
void bind_state_graph_families(nb::module_& m);
template<typename T>
void bind_state_graph_generation(nb::module_& m);

// Equivalence graphs
void bind_color_repository(nb::module_& m);
void bind_equivalence_graph_generation_options(nb::module_& m);
void bind_equivalence_labels(nb::module_& m);
void bind_equivalence_graph_family(nb::module_& m);
void bind_annotated_equivalence_graph_family(nb::module_& m);
template<typename T>
void bind_equivalence_graph_generation(nb::module_& m);

}
