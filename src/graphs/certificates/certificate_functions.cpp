/*
 * Adds the certificate functions to one Python module, instantiating the binding template once for
 * each graph type listed.
 */
#include "graphs/certificates/certificate_functions.hpp"
#include "module/definers.hpp"

namespace talvo::python
{

void bind_certificate_functions(nb::module_& m)
{
    bind_certificate_functions_for<graphs::python::PyDynamicGraph>(m);
    bind_certificate_functions_for<graphs::python::PyStaticGraph>(m);
    bind_certificate_functions_for<graphs::python::PyBackwardStaticGraphView>(m);
}

}
