#include "bindings.hpp"
#include "serialization/dictionaries.hpp"

#include <nanobind/stl/pair.h>
#include <nanobind/stl/string.h>
#include <nanobind/stl/vector.h>

namespace redozurarov
{

namespace
{
using zub::serialization::Dictionaries;

std::vector<std::pair<std::string, std::string>> table_names(const Dictionaries& dictionaries)
{
    std::vector<std::pair<std::string, std::string>> names;
    for (const auto& table : dictionaries.tables)
        names.emplace_back(table.name, table.prefix);
    return names;
}
}

void bind_dictionaries(nb::module_& m)
{
    // Registration, serialization and reading rows go through vurevoz.serialization.
    nb::class_<Dictionaries>(m, "Dictionaries", "A registry of serialization tables.")
        .def(nb::init<>())
        .def_ro("begun", &Dictionaries::begun)
        .def_ro("failed", &Dictionaries::failed)
        .def_prop_ro("table_names", &table_names, "(name, prefix) of each table, in registration order.")
        .attr("__module__") = "redozurarov.serialization";
}

}
