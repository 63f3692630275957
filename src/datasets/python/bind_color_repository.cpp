/*
 * Lets Python make colour repositories through a factory and read how many colours one holds. The
 * factory's three `create` overloads share one name and differ in the type and keyword of their
 * argument, so a ground task can also be passed as `ground_task=`.
 */
#include "datasets/color_repository_factory.hpp"
#include "datasets/python/bindings.hpp"
#include "foundation/thread_exception_state.hpp"

#include <nanobind/stl/shared_ptr.h>

namespace talvo::python
{

void bind_color_repository(nb::module_& m)
{
    using datasets::ColorRepository;
    using datasets::ColorRepositoryFactory;

    // Bound without a constructor: Python code cannot make a repository directly and gets one from
    // a factory's `create`.
    nb::class_<ColorRepository>(m, "ColorRepository").def_prop_ro("num_colors", &ColorRepository::get_num_colors);

    // The repositories share the planning-symbol repository, not the Python
    // domain or task object, so neither is kept alive by a result.
    nb::class_<ColorRepositoryFactory>(m, "ColorRepositoryFactory")
        .def(nb::init<>())
        .def("create", nb::overload_cast<const qel::formalism::planning::PlanningDomain&>(&ColorRepositoryFactory::create), nb::arg("planning_domain"), nb::call_guard<zub::ThreadExceptionState>())
        .def("create", nb::overload_cast<const qel::planning::Task<qel::GroundTag>&>(&ColorRepositoryFactory::create), nb::arg("ground_task"), nb::call_guard<zub::ThreadExceptionState>())
        .def("create", nb::overload_cast<const qel::planning::Task<qel::LiftedTag>&>(&ColorRepositoryFactory::create), nb::arg("lifted_task"), nb::call_guard<zub::ThreadExceptionState>());
}

}
