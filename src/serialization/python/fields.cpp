/*
 * Builds a Python enum of column names for the class of each native type that is not an
 * enumeration. The classes must be registered first, since a missing one throws and ends the walk.
 */
#include "serialization/native_types.hpp"
#include "serialization/python/bindings.hpp"
#include "serialization/python/native_values.hpp"

#include <nanobind/stl/string.h>

#include <string>

namespace zub::python
{

namespace
{
/// Gives the class of `type` the enumeration `Fields` of its column names, in
/// schema order, unless the class's own namespace holds `Fields` already.
void attach_fields(NativeType const& type)
{
    const nb::handle cls = required_class(type);
    // Looks in the class's own dictionary rather than with hasattr, which would also find a base
    // class's Fields and leave a subclass without its own.
    if (nb::cast<bool>(cls.attr("__dict__").attr("__contains__")("Fields")))
        return;
    nb::dict members;
    for (const auto& column : type.columns)
    {
        const nb::str name(column.name.data(), column.name.size());
        // Name and value are the same text, so reading a member's value gives back the column
        // name.
        members[name] = name;
    }
    const nb::object enum_module = nb::module_::import_("enum");
    const nb::object module = cls.attr("__module__");
    const std::string qualname = nb::cast<std::string>(cls.attr("__qualname__")) + ".Fields";
    cls.attr("Fields") = enum_module.attr("Enum")("Fields", members, nb::arg("module") = module, nb::arg("qualname") = nb::str(qualname.data(), qualname.size()));
}
}

void attach_all_fields()
{
    for (const NativeType* type : serialization::native_types())
    {
        if (type->kind != serialization::NativeKind::enumeration)
            attach_fields(*type);
    }
}

}
