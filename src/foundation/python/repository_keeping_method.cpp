/*
 * Runs a function on a view and ties the lifetime of its result to the owner of the view's
 * repository. keeping_repository packs the function and the repository's description into a
 * descriptor, which call_keeping_repository reads back at each call. The method and the property
 * binding share that entry and differ only in how they install it.
 */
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
    ViewRepository repository;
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
    // Null passes an error on to the caller. None is one object shared by the whole interpreter,
    // so it is given no owner to keep.
    if (!result || result == Py_None)
        return result;
    void* repository = nullptr;
    // The view's type is erased here, so the repository pointer is copied out of its bytes at the
    // recorded offset.
    std::memcpy(&repository, static_cast<const char*>(self) + keeping.repository.offset, sizeof(repository));
    try
    {
        keep_repository_alive(result, *keeping.repository.type, repository, args[0], keeping.repository.share);
    }
    catch (...)
    {
        // The new result is still owned here and would leak if the exception passed by without
        // this release.
        Py_DECREF(result);
        throw;
    }
    return result;
}

ErasedFunction keeping_repository(UnaryMethod method, const ErasedType& result, const ViewRepository& repository)
{
    // Taken before method is moved from, since the arguments of the call below may be evaluated in
    // any order.
    const auto& self = *method.self;
    auto function = erased_method(self, &call_keeping_repository, std::make_shared<const RepositoryKeepingMethod>(RepositoryKeepingMethod { std::move(method), repository }), result);
    function.keeps_alive = true;
    return function;
}
}

void keep_repository_alive(nb::handle result, const std::type_info& repository_type, const void* repository, nb::handle fallback, RepositoryShare share)
{
    if (share)
    {
        // An empty share means that no shared pointer owns the repository, and the search goes on
        // below.
        if (std::shared_ptr<const void> owner = share(repository))
        {
            // The share moves to the heap so that it can outlive this call; the callback deletes
            // it once the result no longer needs it.
            auto* kept = new std::shared_ptr<const void>(std::move(owner));
            NB_CALL(keep_alive_ptr)(NB_CTX, result.ptr(), kept, [](void* payload) noexcept { delete static_cast<std::shared_ptr<const void>*>(payload); });
            return;
        }
    }
    // Only an existing object is looked up (policy none): a repository that
    // Python does not hold is kept alive through the fallback instead.
    const nb::object owner = nb::steal(erased_put(repository_type, const_cast<void*>(repository), nb::rv_policy::none, nullptr));
    // A failed lookup is no failure of the call, so its error must not stay set while the fallback
    // is used.
    if (!owner.is_valid())
        PyErr_Clear();
    NB_CALL(keep_alive_py)(NB_CTX, result.ptr(), owner.is_valid() ? owner.ptr() : fallback.ptr());
}

void bind_unary_method_keeping_repository(nb::handle cls, const char* name, UnaryMethod method, const ErasedType& result, const ViewRepository& repository)
{
    def_erased(cls, name, keeping_repository(std::move(method), result, repository));
}

void bind_unary_property_keeping_repository(nb::handle cls, const char* name, UnaryMethod method, const ErasedType& result, const ViewRepository& repository)
{
    install_property(cls, name, make_erased_accessor(cls, keeping_repository(std::move(method), result, repository)), nb::handle());
}

}
