#pragma once

#include "foundation/thread_exception_state.hpp"
#include "graphs/python/object_graph_algorithms.hpp"

#include <nanobind/nanobind.h>

namespace talvo::python
{
namespace nb = nanobind;

/// Adds the overloads of the three certificate functions for the graph type G;
/// their colour tables grow with the graph, so each makes its thread's
/// exception state first.
template<typename G>
void bind_certificate_functions_for(nb::module_& m)
{
    m.def("color_refinement_certificate", &graphs::color_refinement::compute_certificate<G>, nb::arg("graph"), nb::call_guard<zub::ThreadExceptionState>());
    m.def("weisfeiler_leman_2_certificate", &graphs::weisfeiler_leman::compute_certificate<2, G>, nb::arg("graph"), nb::call_guard<zub::ThreadExceptionState>());
    m.def("weisfeiler_leman_3_certificate", &graphs::weisfeiler_leman::compute_certificate<3, G>, nb::arg("graph"), nb::call_guard<zub::ThreadExceptionState>());
}

}
