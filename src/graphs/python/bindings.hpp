#pragma once

#include <nanobind/nanobind.h>

// The binding steps of `graphs`, composed in python/module.cpp. Each fills the
// module it is given and propagates any failure as an exception.
namespace talvo::python
{
namespace nb = nanobind;

void define_graphs_module(nb::module_& m);

void bind_certificate_classes(nb::module_& m);
void bind_dynamic_graph(nb::module_& m);
void bind_static_graph_builder(nb::module_& m);
void bind_static_graph(nb::module_& m);
void bind_backward_static_graph_view(nb::module_& m);
void bind_bidirectional_static_graph(nb::module_& m);
void bind_graph_predicates(nb::module_& m);
void bind_traversal_visitors(nb::module_& m);
void bind_graph_algorithms(nb::module_& m);
void bind_dynamic_graph_algorithms(nb::module_& m);
void bind_static_graph_algorithms(nb::module_& m);
void bind_backward_static_graph_view_algorithms(nb::module_& m);

}
