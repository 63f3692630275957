// A test tool, never installed: the record probes of the Base family
// (record_probes.hpp), its constructor reader and the concept-or-role
// argument of its Nonempty and Count kinds.
#include "record_probes.hpp"

using namespace record_probes;

NB_MODULE(_base_probe, m)
{
    bind_family_probes<BaseFamilyTag>(m);
    m.def("parse_base", &parse<BaseFamilyTag>, nb::arg("text"), nb::arg("repository"), nb::keep_alive<0, 2>());
    m.def("get_arg", &argument_of<BooleanTag, Boolean<BaseFamilyTag, NonemptyTag>>, nb::arg("constructor"), nb::keep_alive<0, 1>());
    m.def("get_arg", &argument_of<NumericalTag, Numerical<BaseFamilyTag, CountTag>>, nb::arg("constructor"), nb::keep_alive<0, 1>());
}
