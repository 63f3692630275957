#pragma once

#include <nanobind/nanobind.h>

namespace zub::python
{
namespace nb = nanobind;

/// Renders again the docstrings of the properties of every class in `module`
/// and its submodules (those named under it) that took their text from their
/// getter's signature. That text is fixed when the property is installed, when
/// a class it names may not be bound yet and shows as its C++ type; called once
/// every class exists, it names the Python classes. Properties with their own
/// docstring keep it.
void render_property_docs(nb::handle module);

}
