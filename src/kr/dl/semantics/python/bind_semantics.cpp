/*
 * Registers with nanobind the denotation classes and the objects that evaluation works on, in two
 * separate steps. Boolean and numerical denotations hand out their value through `get`, while
 * concept and role denotations are walked as Python iterables. Both kinds start from the same view
 * recipe, and each category then adds its own access method to the class it gets back. On the
 * repository side, Python constructs a builder, caches or a factory directly, but gets a
 * denotation repository from the factory's `create`.
 */
#include "foundation/python/class_triple.hpp"
#include "foundation/thread_exception_state.hpp"
#include "kr/dl/semantics/builder.hpp"
#include "kr/dl/semantics/caches.hpp"
#include "kr/dl/semantics/denotation_repository.hpp"
#include "kr/dl/semantics/denotation_views.hpp"
#include "kr/dl/semantics/python/bindings.hpp"

#include <nanobind/make_iterator.h>
#include <nanobind/stl/shared_ptr.h>

namespace talvo::python
{

using kr::dl::semantics::Builder;
using kr::dl::semantics::Denotation;
using kr::dl::semantics::DenotationCaches;
using kr::dl::semantics::DenotationRepository;
using kr::dl::semantics::DenotationRepositoryFactory;

namespace
{
template<typename C>
using View = kr::dl::semantics::DenotationView<C>;

/// The view class of category C's denotations: the view recipe (index, text,
/// comparisons, hash) and what the category adds.
template<typename C>
nb::class_<View<C>> bind_denotation_view(nb::module_& m, const char* name)
{
    return zub::python::bind_view<Denotation<C>, DenotationRepository>(m, name);
}

/// `__iter__` of a concept or role view: an iterator of the class `iterator_name`
/// (registered in `scope` on first use) that keeps the view alive.
template<typename C>
void bind_denotation_iteration(nb::class_<View<C>>& cls, nb::handle scope, const char* iterator_name)
{
    // The iterator works from the begin and end taken from the view, so `keep_alive<0, 1>` ties
    // the view (argument 1) to the returned iterator (0); without it, the view could be collected
    // in the middle of a loop over a temporary. The lambda captures `scope` and `iterator_name`
    // without owning them, so both must outlive the class: the callers pass the module and string
    // literals.
    cls.def(
        "__iter__",
        [scope, iterator_name](const View<C>& view) { return nb::make_iterator<nb::rv_policy::move>(scope, iterator_name, begin(view), end(view)); },
        nb::keep_alive<0, 1>());
}
}

// The four Index classes, then the four view classes.
void bind_base_denotations(nb::module_& m)
{
    zub::python::bind_index<Denotation<kr::dl::BooleanTag>>(m, "BooleanDenotationIndex");
    zub::python::bind_index<Denotation<kr::dl::NumericalTag>>(m, "NumericalDenotationIndex");
    zub::python::bind_index<Denotation<kr::dl::ConceptTag>>(m, "ConceptDenotationIndex");
    zub::python::bind_index<Denotation<kr::dl::RoleTag>>(m, "RoleDenotationIndex");

    // The lambda returns by value, so Python receives a copy and not a reference into the record.
    bind_denotation_view<kr::dl::BooleanTag>(m, "BooleanDenotation").def("get", [](const View<kr::dl::BooleanTag>& view) { return view.get_data().value; });
    bind_denotation_view<kr::dl::NumericalTag>(m, "NumericalDenotation").def("get", [](const View<kr::dl::NumericalTag>& view) { return view.get_data().value; });
    auto concepts = bind_denotation_view<kr::dl::ConceptTag>(m, "ConceptDenotation");
    bind_denotation_iteration(concepts, m, "ConceptDenotationIterator");
    auto roles = bind_denotation_view<kr::dl::RoleTag>(m, "RoleDenotation");
    bind_denotation_iteration(roles, m, "RoleDenotationIterator");
}

// Builder, DenotationCaches, DenotationRepository and
// DenotationRepositoryFactory, in this order.
void bind_base_denotation_repositories(nb::module_& m)
{
    using kr::BaseFamilyTag;

    nb::class_<Builder>(m, "Builder").def(nb::init<>());
    nb::class_<DenotationCaches<BaseFamilyTag>>(m, "DenotationCaches", "Constructor denotations cached for one fixed evaluation state.")
        .def(nb::init<>())
        .def("clear", &DenotationCaches<BaseFamilyTag>::clear);
    // No `nb::init` here, so calling this class from Python raises TypeError.
    nb::class_<DenotationRepository>(m, "DenotationRepository").def("get_index", &DenotationRepository::get_index);
    nb::class_<DenotationRepositoryFactory>(m, "DenotationRepositoryFactory")
        .def(nb::init<>())
        .def("create", &DenotationRepositoryFactory::create, nb::arg("planning_domain"), nb::call_guard<zub::ThreadExceptionState>());
}

}
