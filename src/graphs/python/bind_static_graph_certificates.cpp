/*
 * Explicitly instantiates the certificate bindings for `PyStaticGraph`, emitting their code here.
 */
#include "graphs/python/certificate_binder.hpp"

namespace talvo::python
{

template void bind_certificate_functions_for<graphs::python::PyStaticGraph>(nb::module_&);

}
