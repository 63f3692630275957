#pragma once

#include "kr/ps/repository.hpp"

#include <nanobind/nanobind.h>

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

}
