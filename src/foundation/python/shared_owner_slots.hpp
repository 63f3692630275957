#pragma once

// Cycle-collector support for classes whose C++ objects hold Python objects
// through shared pointers: a shared pointer that the binding runtime made
// from a Python object owns a reference to that object, which the collector
// must see, or a cycle through it (a Python subclass instance whose
// attributes refer back, say) is never freed.

#include <nanobind/nanobind.h>
#include <nanobind/stl/shared_ptr.h>

#include <memory>
#include <vector>

namespace zub::python
{
namespace nb = nanobind;

/// The members of a class `T` whose shared pointers may own Python objects:
/// a specialisation defines `static int traverse(const T& value, visitproc
/// visit, void* arg)`, which passes those members to `visit_shared_owners`.
template<typename T>
struct SharedOwners;

/// Visits the Python object that `pointer` owns a reference to, if the
/// binding runtime made it from one and `pointer` is its only owner. A
/// reference shared by several owners is visited by none: the collector
/// counts each visit as one reference, and more visits than references
/// would let it clear objects that are still in use.
template<typename P>
int visit_shared_owner(const std::shared_ptr<P>& pointer, visitproc visit, void* arg)
{
    if (pointer.use_count() != 1)
        return 0;
    if (const auto* owner = std::get_deleter<nb::detail::py_deleter>(pointer))
        Py_VISIT(owner->o);
    return 0;
}

template<typename P>
int visit_shared_owner(const std::vector<std::shared_ptr<P>>& pointers, visitproc visit, void* arg)
{
    for (const auto& pointer : pointers)
    {
        if (const int result = visit_shared_owner(pointer, visit, arg); result != 0)
            return result;
    }
    return 0;
}

/// Visits the Python owners of each member in order; stops at a nonzero result.
template<typename... Members>
int visit_shared_owners(visitproc visit, void* arg, const Members&... members)
{
    int result = 0;
    ((result = result != 0 ? result : visit_shared_owner(members, visit, arg)), ...);
    return result;
}

namespace detail
{
/// The collector's view of an instance: its type and the Python owners of
/// its shared members. An instance under construction holds none yet.
template<typename T>
int traverse_shared_owners(PyObject* self, visitproc visit, void* arg)
{
    Py_VISIT(Py_TYPE(self));
    if (!nb::inst_ready(self))
        return 0;
    return SharedOwners<T>::traverse(*nb::inst_ptr<T>(self), visit, arg);
}
}

/// The type slots of such a class. There is no clear slot, as for a tuple:
/// the shared members hold only objects that Python code handed over, so a
/// cycle through an instance passes through a Python object (an attribute
/// dictionary, a list, a closure) whose own clear breaks it, and the
/// instance stays whole and usable meanwhile.
template<typename T>
inline const PyType_Slot shared_owner_slots[] = {
    { Py_tp_traverse, reinterpret_cast<void*>(&detail::traverse_shared_owners<T>) },
    { 0, nullptr },
};

}
