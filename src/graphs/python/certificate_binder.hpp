#pragma once

#include "graphs/python/object_graph_algorithms.hpp"

#include <nanobind/nanobind.h>

namespace talvo::python
{
namespace nb = nanobind;

/// Adds the overloads of the three certificate functions for the graph type G.
template<typename G>
void bind_certificate_functions_for(nb::module_& m)
{
    m.def("color_refinement_certificate", &graphs::color_refinement::compute_certificate<G>, nb::arg("graph"));
    m.def("weisfeiler_leman_2_certificate", &graphs::weisfeiler_leman::compute_certificate<2, G>, nb::arg("graph"));
    m.def("weisfeiler_leman_3_certificate", &graphs::weisfeiler_leman::compute_certificate<3, G>, nb::arg("graph"));
}

}
