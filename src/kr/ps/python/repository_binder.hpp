#pragma once

#include "kr/ps/repository.hpp"

#include <nanobind/nanobind.h>

#include <type_traits>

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

/// Whether family F's constructor repository has its Python class, which
/// `get_dl_repository` returns. The Uns class comes with the Uns constructors.
template<typename F>
inline constexpr bool has_dl_repository_class_v = !std::is_same_v<F, UnsFamilyTag>;

/// The repository's own methods, added once its families are bound:
/// `clear`, `get_index` and `get_dl_repository`, which returns the
/// constructor repository the policy repository holds, in place, keeping the
/// policy repository alive.
template<typename F>
void bind_repository_methods(nb::class_<Repository<F>>& cls)
{
    cls.def("clear", &Repository<F>::clear).def("get_index", &Repository<F>::get_index);
    if constexpr (has_dl_repository_class_v<F>)
    {
        cls.def(
            "get_dl_repository",
            [](const Repository<F>& self) -> kr::dl::BasicConstructorRepository<F>& { return *self.get_dl_repository(); },
            nb::rv_policy::reference_internal);
    }
}

}
