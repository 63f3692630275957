#pragma once

#include "graphs/certificates/color_refinement.hpp"
#include "graphs/certificates/container_read_access.hpp"
#include "graphs/certificates/weisfeiler_leman.hpp"
#include "graphs/python/py_object_graphs.hpp"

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

// Each graph type's computations are compiled in a translation unit of their own.
extern template void bind_certificate_functions_for<graphs::python::PyDynamicGraph>(nb::module_&);
extern template void bind_certificate_functions_for<graphs::python::PyStaticGraph>(nb::module_&);
extern template void bind_certificate_functions_for<graphs::python::PyBackwardStaticGraphView>(nb::module_&);

}
