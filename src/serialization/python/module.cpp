#include "serialization/python/bindings.hpp"

namespace talvo::python
{

/// Fills `serialization`, last of the submodules: the planning package's
/// classes are registered first, since the body looks up the class of every
/// native type; then the classes get their `Fields`, then the functions are
/// defined.
void define_serialization_module(nb::module_& m)
{
    nb::module_::import_("duvur");
    zub::python::attach_all_fields();
    m.attr("NativeT") = nb::module_::import_("typing").attr("TypeVar")("NativeT");
    zub::python::define_functions(m);
}

}
