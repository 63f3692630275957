/*
 * Exposes to Python the making of modules and module programs, either from built-in references
 * through a factory class or from text through three parse functions. Functions that take a domain
 * go through `FromPython`, because Python callers pass a PlanningDomain where the C++ parsers take
 * a `DomainView`; the rest are bound directly. Results are views into the repository given as the
 * last argument, so a function that returns a single view ties that repository's lifetime to it.
 */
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

    // `export_values()` is not called, so Python reaches the members only through the enumeration,
    // as in `ModuleSpecification.NAME`, and the module's own namespace gains no further names. A
    // new enumerator has to be added here by hand before Python can pass it to `create` or
    // `create_description`.
    nb::enum_<ModuleSpecification>(m, "ModuleSpecification")
        .value("ON_VASHE_ET_AL_ICAPS2024", ModuleSpecification::ON_VASHE_ET_AL_ICAPS2024)
        .value("ON_TABLE_VASHE_ET_AL_ICAPS2024", ModuleSpecification::ON_TABLE_VASHE_ET_AL_ICAPS2024)
        .value("TOWER_VASHE_ET_AL_ICAPS2024", ModuleSpecification::TOWER_VASHE_ET_AL_ICAPS2024)
        .value("BLOCKS_VASHE_ET_AL_ICAPS2024", ModuleSpecification::BLOCKS_VASHE_ET_AL_ICAPS2024);
    const auto domain = nb::arg("domain");
    // One `nb::arg` for each name serves all the definitions below, which keeps the keyword
    // spelling the same everywhere. `noconvert()` changes the object it is called on, so it is
    // applied only to fresh `nb::arg` temporaries; these two are const and cannot pick up such a
    // setting from one definition and carry it into the next.
    const auto repository = nb::arg("repository");
    using Factory = ModuleFactory;
    // No constructor is bound, so Python uses the class only as a holder of static functions. In
    // `keep_alive<0, N>`, 0 is the result and N the repository's position counted from 1: 1 for
    // `create_empty(repository)`, 2 for `(domain, repository)`, 3 for `create(specification,
    // domain, repository)`. Adding or moving a parameter means changing N, or the wrong object is
    // kept. The function returning a list has no such policy, since 0 would name the list, which
    // supports no weak references, and not its modules. `noconvert()` makes `specification` accept
    // a real enumeration member without implicit conversion.
    nb::class_<Factory>(m,
                        "ModuleFactory",
                        "Makes the reference modules and module program of the blocks world with an arm, and the empty module, in a "
                        "kr.ps.ext Repository, or gives their description texts. The references read on, ontable, clear and holding and "
                        "call pick-up, put-down, stack and unstack: over a domain without one of them they raise kr.UndefinedSymbolError.")
        .def_static("create_empty",
                    &Factory::create_empty,
                    repository,
                    nb::keep_alive<0, 1>(),
                    nb::call_guard<zub::ThreadExceptionState>(),
                    "The empty module, with one memory state and no arguments, registers, features or rules, made in `repository`.")
        .def_static("create",
                    &FromPython<&Factory::create>::call,
                    nb::arg("specification").noconvert(),
                    domain,
                    repository,
                    nb::keep_alive<0, 3>(),
                    "The reference module that the given ModuleSpecification member names, made over `domain` (a duvur.PlanningDomain) in `repository`.")
        .def_static("create_empty_description", &Factory::create_empty_description, "The description text of the empty module.")
        .def_static("create_description",
                    &Factory::create_description,
                    nb::arg("specification").noconvert(),
                    "The description text of the reference module that the given ModuleSpecification member names.")
        .def_static("create_vashe_et_al_icaps2024_modules",
                    &FromPython<&Factory::create_vashe_et_al_icaps2024_modules>::call,
                    domain,
                    repository,
                    "The four reference modules, on, on_table, tower and blocks in this order, made over `domain` (a duvur.PlanningDomain) "
                    "in `repository`.")
        .def_static("create_vashe_et_al_icaps2024_descriptions",
                    &Factory::create_vashe_et_al_icaps2024_descriptions,
                    "The description texts of the four reference modules, in the order of create_vashe_et_al_icaps2024_modules.")
        .def_static("create_vashe_et_al_icaps2024_program_description",
                    &Factory::create_vashe_et_al_icaps2024_program_description,
                    "The description text of the reference module program.")
        .def_static("create_vashe_et_al_icaps2024_program",
                    &FromPython<&Factory::create_vashe_et_al_icaps2024_program>::call,
                    domain,
                    repository,
                    nb::keep_alive<0, 2>(),
                    "The reference module program: the four reference modules, blocks the entry, made over `domain` (a duvur.PlanningDomain) "
                    "in `repository`.")
        .def_static("create_on_vashe_et_al_icaps2024",
                    &FromPython<&Factory::create_on_vashe_et_al_icaps2024>::call,
                    domain,
                    repository,
                    nb::keep_alive<0, 2>(),
                    "The reference module on, which puts block x on block y, made over `domain` (a duvur.PlanningDomain) in `repository`.")
        .def_static("create_on_table_vashe_et_al_icaps2024",
                    &FromPython<&Factory::create_on_table_vashe_et_al_icaps2024>::call,
                    domain,
                    repository,
                    nb::keep_alive<0, 2>(),
                    "The reference module on_table, which puts block x on the table, made over `domain` (a duvur.PlanningDomain) in "
                    "`repository`.")
        .def_static("create_tower_vashe_et_al_icaps2024",
                    &FromPython<&Factory::create_tower_vashe_et_al_icaps2024>::call,
                    domain,
                    repository,
                    nb::keep_alive<0, 2>(),
                    "The reference module tower, which builds the goal towers from the table up by calling on, made over `domain` (a "
                    "duvur.PlanningDomain) in `repository`.")
        .def_static("create_blocks_vashe_et_al_icaps2024",
                    &FromPython<&Factory::create_blocks_vashe_et_al_icaps2024>::call,
                    domain,
                    repository,
                    nb::keep_alive<0, 2>(),
                    "The reference module blocks, the program's entry, which puts the blocks that are not well placed on the table and then "
                    "calls tower, made over `domain` (a duvur.PlanningDomain) in `repository`.")
        .def_static("create_on_vashe_et_al_icaps2024_description",
                    &Factory::create_on_vashe_et_al_icaps2024_description,
                    "The description text of the reference module on.")
        .def_static("create_on_table_vashe_et_al_icaps2024_description",
                    &Factory::create_on_table_vashe_et_al_icaps2024_description,
                    "The description text of the reference module on_table.")
        .def_static("create_tower_vashe_et_al_icaps2024_description",
                    &Factory::create_tower_vashe_et_al_icaps2024_description,
                    "The description text of the reference module tower.")
        .def_static("create_blocks_vashe_et_al_icaps2024_description",
                    &Factory::create_blocks_vashe_et_al_icaps2024_description,
                    "The description text of the reference module blocks.");
    const auto description = nb::arg("description");
    // The repository is argument 3, after the text and the domain. Besides the semantic errors,
    // the parser throws `std::invalid_argument` when domain and constructor repository do not
    // belong together, and `std::runtime_error` while a search reads the repository; nanobind's
    // default translation turns these into ValueError and RuntimeError. Calls are read here
    // without looking for their callee, as a single module cannot tell which program will hold it.
    m.def("parse_module",
          &FromPython<&parse_module>::call,
          description,
          domain,
          repository,
          nb::keep_alive<0, 3>(),
          "Reads the text `description` of one module over `domain` (a duvur.PlanningDomain) into `repository` (a kr.ps.ext "
          "Repository) and returns the Module, which keeps the repository alive. A text that does not read raises a "
          "kr.SemanticError subclass and interns nothing.");
    // Only this parser checks calls against their callees, because only here are all the modules
    // of the program known. The check counts per category: if a callee declares one concept and
    // one role argument, a call passing a role and then a concept is accepted, while one passing
    // two concepts raises the arity error although the total is also two.
    m.def("parse_module_program",
          &FromPython<&parse_module_program>::call,
          description,
          domain,
          repository,
          nb::keep_alive<0, 3>(),
          "Reads the text `description` of a module program (its entry module's name, then its modules) over `domain` (a "
          "duvur.PlanningDomain) into `repository` (a kr.ps.ext Repository) and returns the ModuleProgram, which keeps the "
          "repository alive. A text that does not read raises a kr.SemanticError subclass and interns nothing; among them "
          "kr.UndefinedSymbolError for a call of a module the program does not hold and kr.ArityMismatchError for a call whose "
          "arguments differ from its callee's declarations in number or category.");
    // This differs from calling `parse_module` in a loop when a text fails: with three texts of
    // which the second is malformed, a loop would leave the first module's records interned, while
    // this call leaves none. The result is a list, so no `keep_alive` is given, as for the factory
    // function that returns several modules.
    m.def("parse_modules",
          &FromPython<&parse_modules>::call,
          nb::arg("descriptions"),
          domain,
          repository,
          "Reads the texts of several modules as parse_module does and returns the list of their Modules, in order; every text "
          "is read before any is interned, so a text that does not read interns nothing of any.");
}

}
