// A test tool, never installed: the record probes of the Uns family
// (record_probes.hpp) and its constructor reader.
#include "record_probes.hpp"

using namespace record_probes;

NB_MODULE(_uns_probe, m)
{
    bind_family_probes<UnsFamilyTag>(m);
    m.def("parse_uns", &parse<UnsFamilyTag>, nb::arg("text"), nb::arg("repository"), nb::keep_alive<0, 2>());
}
