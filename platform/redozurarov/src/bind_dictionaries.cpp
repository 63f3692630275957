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

using zub::serialization::HeldObjectsProjection;

std::vector<std::pair<std::string, std::string>> table_names(const Dictionaries& dictionaries)
{
    std::vector<std::pair<std::string, std::string>> names;
    for (const auto& table : dictionaries.tables)
        names.emplace_back(table.name, table.prefix);
    return names;
}

struct CollectorVisit
{
    visitproc visit;
    void* arg;
};

int visit_held_object(void* object, void* context)
{
    const auto& collector = *static_cast<const CollectorVisit*>(context);
    return collector.visit(static_cast<PyObject*>(object), collector.arg);
}

/// The collector's view of a registry: its type and the Python objects its
/// projections hold. A registry under construction holds none yet.
int traverse_dictionaries(PyObject* self, visitproc visit, void* arg)
{
    Py_VISIT(Py_TYPE(self));
    if (!nb::inst_ready(self))
        return 0;
    CollectorVisit collector { visit, arg };
    for (const auto& table : nb::inst_ptr<Dictionaries>(self)->tables)
    {
        if (const auto* projection = table.project.target<HeldObjectsProjection>())
        {
            if (const int result = projection->traverse(&visit_held_object, &collector); result != 0)
                return result;
        }
    }
    return 0;
}

/// Breaks a reference cycle through a registry: its tables are released,
/// and it is left failed, refusing every later use, and without tables.
int clear_dictionaries(PyObject* self) noexcept
{
    if (!nb::inst_ready(self))
        return 0;
    auto& dictionaries = *nb::inst_ptr<Dictionaries>(self);
    dictionaries.begun = true;
    dictionaries.failed = true;
    // Released after the registry is consistent: dropping the projections'
    // references may run Python code that looks at it.
    const auto released = std::move(dictionaries.tables);
    dictionaries.tables.clear();
    dictionaries.table_index_by_type.clear();
    return 0;
}

const PyType_Slot collector_slots[] = {
    { Py_tp_traverse, reinterpret_cast<void*>(&traverse_dictionaries) },
    { Py_tp_clear, reinterpret_cast<void*>(&clear_dictionaries) },
    { 0, nullptr },
};
}

void bind_dictionaries(nb::module_& m)
{
    // Registration, serialization and reading rows go through vurevoz.serialization.
    // A registry takes part in the cycle collector: a projection may refer back to it.
    nb::class_<Dictionaries>(m, "Dictionaries", "A registry of serialization tables.", nb::type_slots(collector_slots))
        .def(nb::init<>())
        .def_ro("begun", &Dictionaries::begun)
        .def_ro("failed", &Dictionaries::failed)
        .def_prop_ro("table_names", &table_names, "(name, prefix) of each table, in registration order.")
        .attr("__module__") = "redozurarov.serialization";
}

}
