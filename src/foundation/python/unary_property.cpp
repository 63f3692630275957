/*
 * Binds read-only properties whose value is computed from self. bind_unary_property stores the
 * function and the lifetime choice in a descriptor, and read_property uses both at each access.
 */
#include "foundation/python/unary_property.hpp"

#include <memory>
#include <utility>

namespace zub::python
{

namespace
{
struct UnaryPropertyData
{
    UnaryMethod method;
    bool keeps_self_alive;
};

PyObject* read_property(const void* data, PyObject** args, std::uint32_t call_flags, nb::detail::cleanup_list* cleanup)
{
    const auto& property = descriptor<UnaryPropertyData>(data);
    const void* self = erased_instance(*property.method.self, args[0], self_flags(call_flags), cleanup);
    if (!self)
        return NB_NEXT_OVERLOAD;
    PyObject* result = property.method.get(property.method.context, self, cleanup);
    // Null carries an error and None is shared by the whole interpreter, so neither is tied to
    // self.
    if (result && result != Py_None && property.keeps_self_alive)
        NB_CALL(keep_alive_py)(NB_CTX, result, args[0]);
    return result;
}
}

void bind_unary_property(nb::handle cls, const char* name, UnaryMethod method, const ErasedType& result, bool keeps_self_alive)
{
    // Read before method is moved from, as the call's arguments have no fixed evaluation order.
    const auto& self = *method.self;
    auto getter = erased_method(self, &read_property, std::make_shared<const UnaryPropertyData>(UnaryPropertyData { std::move(method), keeps_self_alive }), result);
    getter.keeps_alive = keeps_self_alive;
    // The empty handle stands for the setter, which leaves the property read-only.
    install_property(cls, name, make_erased_accessor(cls, getter), nb::handle());
}

}
