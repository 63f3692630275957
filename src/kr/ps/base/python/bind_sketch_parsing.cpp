/*
 * Gives Python the ways to get a Base sketch without building it piece by piece: parsing a text,
 * or asking the factory for a reference sketch or the empty one. Functions that return a sketch
 * write it into the repository the caller passes and tie the sketch to that repository. Functions
 * that return a description hand out plain text, so they take no repository and tie nothing. The
 * calls that take a domain go through the FromPython adapter, while the others bind the C++
 * function directly.
 */
#include "kr/ps/base/factory.hpp"
#include "kr/ps/base/parse.hpp"
#include "kr/ps/base/python/bindings.hpp"
#include "kr/ps/python/library_call.hpp"

#include <nanobind/stl/string.h>

namespace talvo::python
{

// Sketches made from text keep their repository (the last argument) alive.
void bind_base_sketch_parsing(nb::module_& m)
{
    using namespace kr::ps::base::dl;

    // In nb::keep_alive, 0 is the returned object and the arguments count from 1: description is
    // 1, domain 2 and repository 3. The returned sketch is a view into the repository, so without
    // this tie Python could collect the repository while the sketch still points into it. Whoever
    // adds or moves an argument has to move the number along with it.
    m.def("parse_sketch",
          &FromPython<&parse_sketch>::call,
          nb::arg("description"),
          nb::arg("domain"),
          nb::arg("repository"),
          nb::keep_alive<0, 3>(),
          "Reads the sketch text `description` over `domain` (a duvur.PlanningDomain) into `repository` (a kr.ps.base Repository) "
          "and returns the Sketch, which keeps the repository alive. A text that does not read raises a kr.SemanticError subclass "
          "and interns nothing.");
    // One member for each reference sketch that SketchFactory also offers under a method of its
    // own. A member added in C++ cannot be chosen from Python until it gets a value entry here.
    // The factory takes the member with noconvert, so nanobind does not turn a plain integer into
    // one.
    nb::enum_<SketchSpecification>(m, "SketchSpecification")
        .value("GRIPPER_FEROLT_ET_AL_AAAI2021", SketchSpecification::GRIPPER_FEROLT_ET_AL_AAAI2021)
        .value("BLOCKS3OPS_FEROLT_ET_AL_AAAI2021", SketchSpecification::BLOCKS3OPS_FEROLT_ET_AL_AAAI2021)
        .value("SPANNER_FEROLT_ET_AL_AAAI2021", SketchSpecification::SPANNER_FEROLT_ET_AL_AAAI2021)
        .value("DELIVERY_FEROLT_ET_AL_AAAI2021", SketchSpecification::DELIVERY_FEROLT_ET_AL_AAAI2021);
    // Shared by the factory methods below, so that the keywords domain and repository are spelled
    // the same in all of them; specification is written out where it is used because it also
    // carries noconvert.
    const auto domain = nb::arg("domain");
    const auto repository = nb::arg("repository");
    // The class has static methods only and no constructor. The repository's position differs
    // between the methods, and the keep_alive number follows it: 1 in create_empty, which takes
    // nothing else; 2 in the methods named after a domain, which take the domain first; 3 in
    // create, where the specification comes before both. A wrong number would compile as long as
    // such an argument exists, but would tie the sketch to the wrong object.
    nb::class_<SketchFactory>(m,
                              "SketchFactory",
                              "Makes the reference sketches and the empty sketch in a kr.ps.base Repository, each keeping the repository "
                              "alive, or gives their description texts. A reference reads the predicates of the domain it was written "
                              "for by name: over a domain without them it raises kr.UndefinedSymbolError.")
        .def_static("create_empty", &SketchFactory::create_empty, repository, nb::keep_alive<0, 1>(), nb::call_guard<zub::ThreadExceptionState>(), "The empty sketch, without features or rules, made in `repository`.")
        .def_static("create_empty_description", &SketchFactory::create_empty_description, "The description text of the empty sketch.")
        .def_static("create",
                    &FromPython<&SketchFactory::create>::call,
                    nb::arg("specification").noconvert(),
                    domain,
                    repository,
                    nb::keep_alive<0, 3>(),
                    "The reference sketch that the given SketchSpecification member names, made over `domain` (a duvur.PlanningDomain) in `repository`.")
        .def_static("create_description",
                    &SketchFactory::create_description,
                    nb::arg("specification").noconvert(),
                    "The description text of the reference sketch that the given SketchSpecification member names.")
        .def_static("create_gripper_ferolt_et_al_aaai2021",
                    &FromPython<&SketchFactory::create_gripper_ferolt_et_al_aaai2021>::call,
                    domain,
                    repository,
                    nb::keep_alive<0, 2>(),
                    "The reference sketch of gripper, which reads carry, and at in the state and the goal, made over `domain` (a "
                    "duvur.PlanningDomain) in `repository`.")
        .def_static("create_blocks3ops_ferolt_et_al_aaai2021",
                    &FromPython<&SketchFactory::create_blocks3ops_ferolt_et_al_aaai2021>::call,
                    domain,
                    repository,
                    nb::keep_alive<0, 2>(),
                    "The reference sketch of the blocks world without an arm (blocks3ops), which reads on in the state and the goal, "
                    "made over `domain` (a duvur.PlanningDomain) in `repository`.")
        .def_static("create_spanner_ferolt_et_al_aaai2021",
                    &FromPython<&SketchFactory::create_spanner_ferolt_et_al_aaai2021>::call,
                    domain,
                    repository,
                    nb::keep_alive<0, 2>(),
                    "The reference sketch of spanner, which reads loose, useable and carrying, made over `domain` (a "
                    "duvur.PlanningDomain) in `repository`.")
        .def_static("create_delivery_ferolt_et_al_aaai2021",
                    &FromPython<&SketchFactory::create_delivery_ferolt_et_al_aaai2021>::call,
                    domain,
                    repository,
                    nb::keep_alive<0, 2>(),
                    "The reference sketch of delivery, which reads carrying, and at in the state and the goal, made over `domain` (a "
                    "duvur.PlanningDomain) in `repository`.")
        .def_static("create_gripper_ferolt_et_al_aaai2021_description",
                    &SketchFactory::create_gripper_ferolt_et_al_aaai2021_description,
                    "The description text of the reference sketch of gripper.")
        .def_static("create_blocks3ops_ferolt_et_al_aaai2021_description",
                    &SketchFactory::create_blocks3ops_ferolt_et_al_aaai2021_description,
                    "The description text of the reference sketch of blocks3ops.")
        .def_static("create_spanner_ferolt_et_al_aaai2021_description",
                    &SketchFactory::create_spanner_ferolt_et_al_aaai2021_description,
                    "The description text of the reference sketch of spanner.")
        .def_static("create_delivery_ferolt_et_al_aaai2021_description",
                    &SketchFactory::create_delivery_ferolt_et_al_aaai2021_description,
                    "The description text of the reference sketch of delivery.");
}

}
