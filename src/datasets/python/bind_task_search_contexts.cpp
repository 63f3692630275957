/*
 * Binds the classes that hold tasks and their search components: task class, search context, and
 * the contexts of a whole task class, each for the ground and the lifted tag. Their members are
 * shared pointers that may own Python objects, so the first part tells Python's cyclic garbage
 * collector which owners each class holds. The binders then attach these traversals as type slots.
 * The specialisations come first because a partial specialisation must be declared before a use
 * that would instantiate it.
 */
#include "datasets/python/bindings.hpp"
#include "datasets/python/tag_names.hpp"
#include "datasets/task_class.hpp"
#include "datasets/task_search_context.hpp"
#include "foundation/python/class_triple.hpp"
#include "foundation/python/shared_owner_slots.hpp"

#include <nanobind/stl/shared_ptr.h>
#include <nanobind/stl/vector.h>

namespace zub::python
{

template<typename T>
struct SharedOwners<talvo::datasets::TaskClass<T>>
{
    // `visit` reports each owner to the collector, and its result is returned because CPython's
    // protocol requires a nonzero value to be passed back at once.
    static int traverse(const talvo::datasets::TaskClass<T>& value, visitproc visit, void* arg) { return visit_shared_owners(visit, arg, value.tasks); }
};

template<typename T>
struct SharedOwners<talvo::datasets::TaskSearchContext<T>>
{
    static int traverse(const talvo::datasets::TaskSearchContext<T>& value, visitproc visit, void* arg)
    {
        // Names the same five members that bind_task_search_context makes writable. A shared
        // member added to the class has to be added here too, or a reference cycle through it
        // stays invisible to the collector and is never freed.
        return visit_shared_owners(visit, arg, value.task, value.execution_context, value.axiom_evaluator, value.state_repository, value.successor_generator);
    }
};

template<typename T>
struct SharedOwners<talvo::datasets::TaskClassSearchContexts<T>>
{
    static int traverse(const talvo::datasets::TaskClassSearchContexts<T>& value, visitproc visit, void* arg)
    {
        // Visits only the handles in the vector; what a context holds in turn is reported by the
        // traversal of the context's own type.
        return visit_shared_owners(visit, arg, value.contexts);
    }
};

}

namespace talvo::python
{

namespace
{
using zub::python::shared_owner_slots;

/// A read-write property of a shared member: reads give the member's Python
/// object (None when empty), writes replace only that member and accept None.
template<typename C, typename M>
void def_shared_member(nb::class_<C>& cls, const char* name, std::shared_ptr<M> C::*member)
{
    zub::python::bind_member_property(cls, name, member, { .value_name = "value" });
}

template<typename T>
void bind_task_class(nb::module_& m)
{
    using TaskClass = datasets::TaskClass<T>;

    nb::class_<TaskClass> cls(m, tagged_name<T>("TaskClass").c_str(), nb::type_slots(shared_owner_slots<TaskClass>));
    cls.def(nb::init<>());
    zub::python::bind_member_property(cls, "tasks", &TaskClass::tasks);
    // Python derives `!=` from `__eq__`, so no `__ne__` is bound. nb::is_operator makes a
    // comparison with an object of another type return NotImplemented instead of raising a
    // TypeError, which lets Python try the other operand.
    cls.def("__eq__", [](const TaskClass& lhs, const TaskClass& rhs) { return lhs == rhs; }, nb::is_operator());
    // The four orderings test one three_way result against zero, so they agree with each other:
    // where it is negative, `<` and `<=` hold and `>` and `>=` do not.
    cls.def("__lt__", [](const TaskClass& lhs, const TaskClass& rhs) { return three_way(lhs, rhs) < 0; }, nb::is_operator());
    cls.def("__le__", [](const TaskClass& lhs, const TaskClass& rhs) { return three_way(lhs, rhs) <= 0; }, nb::is_operator());
    cls.def("__gt__", [](const TaskClass& lhs, const TaskClass& rhs) { return three_way(lhs, rhs) > 0; }, nb::is_operator());
    cls.def("__ge__", [](const TaskClass& lhs, const TaskClass& rhs) { return three_way(lhs, rhs) >= 0; }, nb::is_operator());
    // Task lists change in place, so a task class is not hashable.
    cls.attr("__hash__") = nb::none();
}

template<typename T>
void bind_task_search_context(nb::module_& m)
{
    using Context = datasets::TaskSearchContext<T>;

    const std::string doc = tagged_text<T>("{0}TaskSearchContext(task, execution_context) takes a duvur.{0}SearchTask and a "
                                           "duvur.ExecutionContext and builds the task's state repository, successor generator and axiom "
                                           "evaluator, which state-graph generation and the searches use; {0}TaskSearchContext() has every "
                                           "member None.");
    nb::class_<Context> cls(m, tagged_name<T>("TaskSearchContext").c_str(), doc.c_str(), nb::type_slots(shared_owner_slots<Context>));
    // Constructing through `__new__` lets a Python subclass receive an
    // instance of itself that shares the native context.
    cls.def(nb::new_([]() { return std::make_shared<Context>(); }))
        .def(nb::new_([](std::shared_ptr<qel::planning::Task<T>> task, std::shared_ptr<zub::ExecutionContext> execution_context)
                      { return std::make_shared<Context>(std::move(task), std::move(execution_context)); }),
             nb::arg("task"),
             nb::arg("execution_context"));
    // The two-argument constructor fills all five members to fit one task. Setting one later does
    // not rebuild the rest: after a new `task` is assigned, the repository, generator and
    // evaluator are still those made before.
    def_shared_member(cls, "task", &Context::task);
    def_shared_member(cls, "execution_context", &Context::execution_context);
    def_shared_member(cls, "axiom_evaluator", &Context::axiom_evaluator);
    def_shared_member(cls, "state_repository", &Context::state_repository);
    def_shared_member(cls, "successor_generator", &Context::successor_generator);
}

template<typename T>
void bind_task_class_search_contexts(nb::module_& m)
{
    using Contexts = datasets::TaskClassSearchContexts<T>;

    nb::class_<Contexts> contexts(m, tagged_name<T>("TaskClassSearchContexts").c_str(), nb::type_slots(shared_owner_slots<Contexts>));
    // Either starts empty, to be filled through `contexts`, or is built from a task class and one
    // execution context given for all its tasks.
    contexts.def(nb::init<>())
        .def(nb::init<const datasets::TaskClass<T>&, const std::shared_ptr<zub::ExecutionContext>&>(), nb::arg("task_class"), nb::arg("execution_context"));
    zub::python::bind_member_property(contexts, "contexts", &Contexts::contexts);
}

template<typename T>
void bind_task_classes_for(nb::module_& m)
{
    bind_task_class<T>(m);
    bind_task_search_context<T>(m);
    bind_task_class_search_contexts<T>(m);
}
}

void bind_task_search_contexts(nb::module_& m)
{
    // The two calls register separate Python classes, told apart by the names that tagged_name
    // gives, so a ground context is not accepted where a lifted one is expected.
    bind_task_classes_for<qel::GroundTag>(m);
    bind_task_classes_for<qel::LiftedTag>(m);
}

}
