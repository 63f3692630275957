#pragma once

#include "foundation/python/binary_method.hpp"
#include "foundation/python/class_triple.hpp"
#include "foundation/python/repository_keeping_method.hpp"
#include "foundation/python/variant_view_caster.hpp"
#include "foundation/thread_exception_state.hpp"
#include "foundation/variant_view.hpp"
#include "kr/ps/repository.hpp"

#include <nanobind/nanobind.h>
#include <nanobind/stl/shared_ptr.h>

namespace talvo::kr::ps::python
{
namespace nb = nanobind;

/// The class `Repository` of family F's policy repository, without a
/// constructor: instances come from a repository factory or a domain context.
/// Made first in its module, so that each policy family can add its
/// `get_or_create` overload to it.
template<typename F>
nb::class_<Repository<F>> bind_repository_class(nb::module_& m)
{
    return nb::class_<Repository<F>>(m, "Repository");
}

/// The repository's own methods, added once its families are bound:
/// `clear`, `get_index` and `get_dl_repository`, which returns the
/// constructor repository the policy repository holds, in place, keeping the
/// policy repository alive.
template<typename F>
void bind_repository_methods(nb::class_<Repository<F>>& cls)
{
    cls.def("clear", &Repository<F>::clear).def("get_index", &Repository<F>::get_index).def(
        "get_dl_repository",
        [](const Repository<F>& self) -> kr::dl::BasicConstructorRepository<F>& { return *self.get_dl_repository(); },
        nb::rv_policy::reference_internal);
}

/// The class `RepositoryFactory` of family F: `__init__` (numbering from 0)
/// and `create(dl_repository)`, a new empty repository over the constructor
/// repository, whose Python object it keeps alive.
template<typename F>
void bind_repository_factory(nb::module_& m)
{
    nb::class_<RepositoryFactory<F>>(m, "RepositoryFactory").def(nb::init<>()).def("create", &RepositoryFactory<F>::create, nb::arg("dl_repository"), nb::call_guard<zub::ThreadExceptionState>());
}

/// The overload of `get_or_create(data)` of the repository class R for the
/// records of T: interns `data` (changed in place: its new index, its
/// canonical lists) and returns the record's view, which keeps the
/// repository alive. It makes the thread's C++ exception state first, so
/// that a repository that grows until memory runs out raises MemoryError on
/// any thread.
template<typename T, typename R>
void bind_get_or_create(nb::class_<R>& repository)
{
    zub::python::bind_method_with_argument<R, zub::Data<T>>(repository,
                                                            "get_or_create",
                                                            "data",
                                                            [](R& self, zub::Data<T>& data)
                                                            {
                                                                zub::make_thread_exception_state();
                                                                return PolicyView<T, R>(self, self.get_or_create(data).first);
                                                            },
                                                            true);
}

/// What the view that `get_variant()` returns keeps alive: the view it was
/// asked of (and through it the repository) or the repository itself.
enum class HeldViewKeeps
{
    view,
    repository,
};

/// `get_variant()` of the view of a record of T holding a variant: the view
/// of the held record in the same repository, keeping alive what `keeps`
/// says, or `None` for an empty variant.
template<typename T, typename R>
void bind_variant_getter(nb::class_<PolicyView<T, R>>& cls, HeldViewKeeps keeps = HeldViewKeeps::view)
{
    using V = PolicyView<T, R>;
    const auto held = [](const V& view)
    {
        using Variant = std::remove_cvref_t<decltype(view.get_data().variant)>;
        return zub::View<Variant, R>(view.get_repository(), view.get_data().variant);
    };
    if (keeps == HeldViewKeeps::view)
        zub::python::bind_method_of<V>(cls, "get_variant", held, true);
    else
        zub::python::bind_method_keeping_repository<T, R>(cls, "get_variant", held);
}

}
