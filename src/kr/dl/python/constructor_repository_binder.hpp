#pragma once

// The Python classes `ConstructorRepository` and `ConstructorRepositoryFactory`
// of a family, written once for every family. Each `create` makes the
// thread's C++ exception state first, so that running out of memory raises
// MemoryError on any thread.

#include "foundation/thread_exception_state.hpp"
#include "kr/dl/constructor_repository.hpp"
#include "qel/formalism/planning/planning_domain.hpp"
#include "qel/planning/task.hpp"

#include <nanobind/nanobind.h>
#include <nanobind/stl/shared_ptr.h>

namespace talvo::kr::dl::python
{
namespace nb = nanobind;

/// `clear` and `get_index` of the class of family F's constructor repository,
/// which has no Python constructor: repositories come from factories and
/// domain contexts, held by shared pointers.
template<typename F>
void bind_constructor_repository_methods(nb::class_<BasicConstructorRepository<F>>& cls)
{
    cls.def("clear", &BasicConstructorRepository<F>::clear);
    cls.def("get_index", &BasicConstructorRepository<F>::get_index);
}

/// `create(planning_domain)`: a repository over the domain's formalism layer
/// (the task's layer for a domain taken from a task).
template<typename F, typename Factory = BasicConstructorRepositoryFactory<F>>
auto create_for_domain(Factory& factory, const qel::formalism::planning::PlanningDomain& planning_domain)
{
    return factory.create(planning_domain.get_repository());
}

/// `create(ground_task | lifted_task)`: a repository over the task's formalism
/// layer.
template<typename F, typename T>
std::shared_ptr<BasicConstructorRepository<F>> create_for_task(BasicConstructorRepositoryFactory<F>& factory, const qel::planning::Task<T>& task)
{
    return factory.create(task.get_repository());
}

/// The class `ConstructorRepositoryFactory` with `__init__`; the family adds
/// its `create` overloads. The grammars name their own factory type.
template<typename F, typename Factory = BasicConstructorRepositoryFactory<F>>
nb::class_<Factory> bind_constructor_repository_factory(nb::module_& m)
{
    nb::class_<Factory> cls(m, "ConstructorRepositoryFactory");
    cls.def(nb::init<>());
    return cls;
}

/// `ConstructorRepositoryFactory` of family F with `__init__` and the
/// `create` overloads for a planning domain, a ground task and a lifted task,
/// tried in that order.
template<typename F>
void bind_domain_and_task_repository_factory(nb::module_& m)
{
    bind_constructor_repository_factory<F>(m)
        .def("create", &create_for_domain<F>, nb::arg("planning_domain"), nb::call_guard<zub::ThreadExceptionState>())
        .def("create", &create_for_task<F, qel::GroundTag>, nb::arg("ground_task"), nb::call_guard<zub::ThreadExceptionState>())
        .def("create", &create_for_task<F, qel::LiftedTag>, nb::arg("lifted_task"), nb::call_guard<zub::ThreadExceptionState>());
}

/// The two classes of a family F whose repositories are made for a planning
/// domain only (Base and the grammars): `ConstructorRepository`, then
/// `ConstructorRepositoryFactory` with `create(planning_domain)` over the
/// domain's formalism repository.
template<typename F, typename Factory = BasicConstructorRepositoryFactory<F>>
void bind_planning_domain_repository_classes(nb::module_& m)
{
    nb::class_<BasicConstructorRepository<F>> repository(m, "ConstructorRepository");
    bind_constructor_repository_methods(repository);
    bind_constructor_repository_factory<F, Factory>(m).def("create", &create_for_domain<F, Factory>, nb::arg("planning_domain"), nb::call_guard<zub::ThreadExceptionState>());
}

}
