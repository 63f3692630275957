/*
 * Exposes the domain and task contexts to Python, with instances made through their `create`
 * factories. A domain context is built from a planning domain, then passed with a search context
 * to a task context of the same tag as that search context. Repositories and builders inside a
 * context are handed out as references, so Python and C++ work on the same objects. A task context
 * also holds shared handles to its two arguments, which it reports to Python's cycle collector.
 */
#include "datasets/python/tag_names.hpp"
#include "foundation/python/shared_owner_slots.hpp"
#include "foundation/thread_exception_state.hpp"
#include "kr/domain_context.hpp"
#include "kr/python/bindings.hpp"
#include "kr/task_context.hpp"

#include <nanobind/stl/shared_ptr.h>

namespace zub::python
{

// Names the shared handles through which a task context can keep Python objects alive. A further
// member of that sort has to be added here too, or cycles through it stay hidden from the
// collector.
template<typename T>
struct SharedOwners<talvo::kr::TaskContext<T>>
{
    static int traverse(const talvo::kr::TaskContext<T>& value, visitproc visit, void* arg)
    {
        // The result has to be passed on: under Python's traverse protocol a nonzero value from
        // `visit` ends the traversal.
        return visit_shared_owners(visit, arg, value.domain_context, value.search_context);
    }
};

}

namespace talvo::python
{

namespace
{
/// A read-only property that returns a member in place, keeping its owner alive.
template<typename C, typename Getter>
void def_member_in_place(nb::class_<C>& cls, const char* name, Getter getter)
{
    // `reference_internal` makes no copy and ties the context's lifetime to the returned object,
    // so a repository fetched from a temporary context stays valid.
    cls.def_prop_ro(name, getter, nb::rv_policy::reference_internal);
}

template<typename T>
void bind_task_context(nb::module_& m)
{
    using Context = kr::TaskContext<T>;

    const std::string doc = tagged_text<T>("{0}TaskContext(domain_context, search_context) takes a DomainContext and a "
                                           "datasets.{0}TaskSearchContext of a task of its domain, and holds what the searches, feature "
                                           "evaluation and module-program execution on that task intern into: a denotation repository, a "
                                           "builder and an execution repository.");
    // The slots connect the traversal above to this Python type; without them the collector could
    // not follow the two handles.
    nb::class_<Context> cls(m, tagged_name<T>("TaskContext").c_str(), doc.c_str(), nb::type_slots(zub::python::shared_owner_slots<Context>));
    // Both arguments become shared handles that keep their Python objects
    // alive for as long as the task context lives.
    cls.def(nb::new_([](std::shared_ptr<kr::DomainContext> domain_context, std::shared_ptr<datasets::TaskSearchContext<T>> search_context)
                     { return Context::create(std::move(domain_context), std::move(search_context)); }),
            nb::arg("domain_context"),
            nb::arg("search_context"),
            nb::call_guard<zub::ThreadExceptionState>());
    // The two contexts were given by Python: their shared handles lead back to
    // the very objects passed in, which own themselves, so no link from them to
    // the task context is made (it would keep both alive for good).
    cls.def_prop_ro("domain_context", [](const Context& self) { return self.domain_context; });
    cls.def_prop_ro("search_context", [](const Context& self) { return self.search_context; });
    // The explicit reference return types matter here and below: a lambda without one would return
    // by value, and Python would get a copy or the code would not compile.
    def_member_in_place(cls, "dl_builder", [](Context& self) -> kr::dl::semantics::Builder& { return self.dl_builder; });
    def_member_in_place(cls, "dl_denotation_repository", [](Context& self) -> kr::dl::semantics::DenotationRepository& { return *self.dl_denotation_repository; });
    def_member_in_place(cls, "execution_repository", [](Context& self) -> kr::ps::ext::ExecutionRepository<T>& { return *self.execution_repository; });
    def_member_in_place(cls, "execution_builder", [](Context& self) -> kr::ps::ext::ExecutionBuilder<T>& { return self.execution_builder; });
}
}

void bind_domain_context(nb::module_& m)
{
    using kr::DomainContext;
    using kr::ps::Repository;

    nb::class_<DomainContext> cls(m,
                                  "DomainContext",
                                  "DomainContext(planning_domain) takes a duvur.PlanningDomain and holds the domain's Base, Ext and Uns policy "
                                  "repositories, in which its sketches, module programs and classifiers are made.");
    cls.def(nb::new_([](const qel::formalism::planning::PlanningDomain& planning_domain) { return DomainContext::create(planning_domain); }),
            nb::arg("planning_domain"),
            nb::call_guard<zub::ThreadExceptionState>());
    // The pointer is dereferenced, so Python's reference depends on the context staying alive, not
    // on a share in the repository.
    def_member_in_place(cls, "base_repository", [](DomainContext& self) -> Repository<kr::BaseFamilyTag>& { return *self.base_repository; });
    def_member_in_place(cls, "ext_repository", [](DomainContext& self) -> Repository<kr::ExtFamilyTag>& { return *self.ext_repository; });
    def_member_in_place(cls, "uns_repository", [](DomainContext& self) -> Repository<kr::UnsFamilyTag>& { return *self.uns_repository; });
}

void bind_task_contexts(nb::module_& m)
{
    // Each tag registers a separate Python class, so a ground context rejects a lifted search
    // context at the call.
    bind_task_context<qel::GroundTag>(m);
    bind_task_context<qel::LiftedTag>(m);
}

}
