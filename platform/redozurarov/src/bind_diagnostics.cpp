#include "bindings.hpp"
#include "foundation/diagnostics.hpp"

#include <nanobind/operators.h>
#include <nanobind/stl/optional.h>
#include <nanobind/stl/pair.h>
#include <nanobind/stl/string.h>
#include <nanobind/stl/vector.h>

namespace redozurarov
{

namespace
{
using zub::diagnostics::Diagnostic;
using zub::diagnostics::Location;
using zub::diagnostics::SourceLocation;

// In Python a location is None or a (line, column) pair.
using PyLocation = std::optional<std::pair<std::uint32_t, std::uint32_t>>;
using PyNotes = std::vector<std::pair<std::string, PyLocation>>;

Location to_location(const PyLocation& location)
{
    if (!location)
        return std::monostate {};
    return SourceLocation { location->first, location->second };
}

PyLocation to_python(const Location& location)
{
    if (const auto* position = std::get_if<SourceLocation>(&location))
        return std::pair { position->line, position->column };
    return std::nullopt;
}

Diagnostic make_diagnostic(std::string message, const PyLocation& location, const PyNotes& notes)
{
    Diagnostic diagnostic { std::move(message), to_location(location), {} };
    for (const auto& [text, note_location] : notes)
        diagnostic.notes.emplace_back(text, to_location(note_location));
    return diagnostic;
}

PyNotes notes_of(const Diagnostic& diagnostic)
{
    PyNotes notes;
    for (const auto& [text, location] : diagnostic.notes)
        notes.emplace_back(text, to_python(location));
    return notes;
}

nb::str repr_of(const Diagnostic& diagnostic)
{
    return nb::str("Diagnostic(message={!r}, location={!r}, notes={!r})")
        .format(diagnostic.message, to_python(diagnostic.location), notes_of(diagnostic));
}
}

void bind_diagnostics(nb::module_& m)
{
    nb::class_<Diagnostic>(m, "Diagnostic", "What a parser reports about a text: a message, an optional location and notes.")
        .def(nb::new_(&make_diagnostic), nb::arg("message"), nb::arg("location") = nb::none(), nb::arg("notes") = PyNotes {})
        .def_prop_ro("message", [](const Diagnostic& d) { return d.message; })
        .def_prop_ro("location", [](const Diagnostic& d) { return to_python(d.location); })
        .def_prop_ro("notes", &notes_of)
        .def(nb::self == nb::self)
        .def("__repr__", &repr_of)
        .def("__str__", [](const Diagnostic& d) { return d.message; })
        .attr("__module__") = "redozurarov.diagnostics";
}

}
