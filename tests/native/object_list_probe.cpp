// Reads the stored object lists of the planning library's domain and task
// records through the module's object-list converter, whose elements are the
// object views that duvur registers, and passes duvur's object indices
// through the module's stored-list converter.
#include "foundation/python/object_list_caster.hpp"
#include "foundation/python/vector_caster.hpp"
#include "qel/formalism/planning/planning_task.hpp"

#include <nanobind/nanobind.h>

namespace nb = nanobind;
using namespace qel;
using namespace qel::formalism;
using namespace qel::formalism::planning;

namespace
{
using ObjectList = zub::formalism::ObjectListView<Repository, ObjectTag>;

/// The domain's constants, looked up from the layer the domain value resolves objects through.
ObjectList constants_of(const PlanningDomain& domain) { return { domain.get_repository().get(), &domain.get_domain().get_data().constants }; }

/// The objects the task adds to its domain's constants.
template<typename T>
ObjectList objects_of(const PlanningTask<T>& task)
{
    return { task.get_repository().get(), &task.get_task().get_data().objects };
}

zub::Vector<zub::Index<ObjectSymbol>> echo_object_indices(const zub::Vector<zub::Index<ObjectSymbol>>& objects) { return objects; }
}

NB_MODULE(_object_list_probe, m)
{
    // Bound as methods of their argument, as a view's getter is, so that each
    // returned object keeps the argument, and with it the repository, alive.
    m.def("constants_of", &constants_of, nb::is_method());
    m.def("objects_of", &objects_of<LiftedTag>, nb::is_method());
    m.def("objects_of", &objects_of<GroundTag>, nb::is_method());
    m.def("echo_object_indices", &echo_object_indices, nb::arg("objects"));
}
