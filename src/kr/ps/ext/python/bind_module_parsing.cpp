#include "kr/ps/ext/factory.hpp"
#include "kr/ps/ext/parse.hpp"
#include "kr/ps/ext/python/bindings.hpp"
#include "kr/ps/python/library_call.hpp"

#include <nanobind/stl/string.h>
#include <nanobind/stl/vector.h>

namespace talvo::python
{

// Modules and programs made from text keep their repository (the last
// argument) alive.
void bind_ext_module_parsing(nb::module_& m)
{
    using namespace kr::ps::ext::dl;

    nb::enum_<ModuleSpecification>(m, "ModuleSpecification")
        .value("ON_VASHE_ET_AL_ICAPS2024", ModuleSpecification::ON_VASHE_ET_AL_ICAPS2024)
        .value("ON_TABLE_VASHE_ET_AL_ICAPS2024", ModuleSpecification::ON_TABLE_VASHE_ET_AL_ICAPS2024)
        .value("TOWER_VASHE_ET_AL_ICAPS2024", ModuleSpecification::TOWER_VASHE_ET_AL_ICAPS2024)
        .value("BLOCKS_VASHE_ET_AL_ICAPS2024", ModuleSpecification::BLOCKS_VASHE_ET_AL_ICAPS2024);
    const auto domain = nb::arg("domain");
    const auto repository = nb::arg("repository");
    using Factory = ModuleFactory;
    nb::class_<Factory>(m, "ModuleFactory")
        .def_static("create_empty", &Factory::create_empty, repository, nb::keep_alive<0, 1>())
        .def_static("create", &FromPython<&Factory::create>::call, nb::arg("specification").noconvert(), domain, repository, nb::keep_alive<0, 3>())
        .def_static("create_empty_description", &Factory::create_empty_description)
        .def_static("create_description", &Factory::create_description, nb::arg("specification").noconvert())
        .def_static("create_vashe_et_al_icaps2024_modules", &FromPython<&Factory::create_vashe_et_al_icaps2024_modules>::call, domain, repository)
        .def_static("create_vashe_et_al_icaps2024_descriptions", &Factory::create_vashe_et_al_icaps2024_descriptions)
        .def_static("create_vashe_et_al_icaps2024_program_description", &Factory::create_vashe_et_al_icaps2024_program_description)
        .def_static("create_vashe_et_al_icaps2024_program", &FromPython<&Factory::create_vashe_et_al_icaps2024_program>::call, domain, repository, nb::keep_alive<0, 2>())
        .def_static("create_on_vashe_et_al_icaps2024", &FromPython<&Factory::create_on_vashe_et_al_icaps2024>::call, domain, repository, nb::keep_alive<0, 2>())
        .def_static("create_on_table_vashe_et_al_icaps2024", &FromPython<&Factory::create_on_table_vashe_et_al_icaps2024>::call, domain, repository, nb::keep_alive<0, 2>())
        .def_static("create_tower_vashe_et_al_icaps2024", &FromPython<&Factory::create_tower_vashe_et_al_icaps2024>::call, domain, repository, nb::keep_alive<0, 2>())
        .def_static("create_blocks_vashe_et_al_icaps2024", &FromPython<&Factory::create_blocks_vashe_et_al_icaps2024>::call, domain, repository, nb::keep_alive<0, 2>())
        .def_static("create_on_vashe_et_al_icaps2024_description", &Factory::create_on_vashe_et_al_icaps2024_description)
        .def_static("create_on_table_vashe_et_al_icaps2024_description", &Factory::create_on_table_vashe_et_al_icaps2024_description)
        .def_static("create_tower_vashe_et_al_icaps2024_description", &Factory::create_tower_vashe_et_al_icaps2024_description)
        .def_static("create_blocks_vashe_et_al_icaps2024_description", &Factory::create_blocks_vashe_et_al_icaps2024_description);
    const auto description = nb::arg("description");
    m.def("parse_module", &FromPython<&parse_module>::call, description, domain, repository, nb::keep_alive<0, 3>());
    m.def("parse_module_program", &FromPython<&parse_module_program>::call, description, domain, repository, nb::keep_alive<0, 3>());
    m.def("parse_modules", &FromPython<&parse_modules>::call, nb::arg("descriptions"), domain, repository);
}

}
