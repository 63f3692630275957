#include "foundation/python/repository_keeping_method.hpp"

#include <cstdint>
#include <memory>
#include <utility>

namespace zub::python
{

namespace
{
struct RepositoryKeepingMethod
{
    UnaryMethod method;
    const std::type_info* repository;
    std::size_t repository_offset;
};

PyObject* call_keeping_repository(const void* data, PyObject** args, std::uint32_t call_flags, nb::detail::cleanup_list* cleanup)
{
    const auto& keeping = descriptor<RepositoryKeepingMethod>(data);
    const void* self = erased_instance(*keeping.method.self, args[0], self_flags(call_flags), cleanup);
    if (!self)
        return NB_NEXT_OVERLOAD;
    if (keeping.method.check)
        keeping.method.check(self);
    PyObject* result = keeping.method.get(keeping.method.context, self, cleanup);
    if (!result)
        return nullptr;
    void* repository = nullptr;
    std::memcpy(&repository, static_cast<const char*>(self) + keeping.repository_offset, sizeof(repository));
    try
    {
        keep_repository_alive(result, *keeping.repository, repository, args[0]);
    }
    catch (...)
    {
        Py_DECREF(result);
        throw;
    }
    return result;
}
}

void keep_repository_alive(nb::handle result, const std::type_info& repository_type, const void* repository, nb::handle fallback)
{
    // Only an existing object is looked up (policy none): a repository that
    // Python does not hold is kept alive through the fallback instead.
    const nb::object owner = nb::steal(erased_put(repository_type, const_cast<void*>(repository), nb::rv_policy::none, nullptr));
    if (!owner.is_valid())
        PyErr_Clear();
    NB_CALL(keep_alive_py)(NB_CTX, result.ptr(), owner.is_valid() ? owner.ptr() : fallback.ptr());
}

void bind_unary_method_keeping_repository(nb::handle cls, const char* name, UnaryMethod method, const ErasedType& result, const std::type_info& repository,
                                          std::size_t repository_offset)
{
    const auto& self = *method.self;
    auto function = erased_method(self,
                                  &call_keeping_repository,
                                  std::make_shared<const RepositoryKeepingMethod>(RepositoryKeepingMethod { std::move(method), &repository, repository_offset }),
                                  result);
    function.keeps_alive = true;
    def_erased(cls, name, function);
}

}
