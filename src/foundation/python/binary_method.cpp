/*
 * Runs each one-argument method through a single entry, which finds the C++ objects of self and
 * the argument by their recorded types and hands both to the method's own `call`. Registration
 * packs the method into shared constant data, which the entry reads back on each call.
 */
#include "foundation/python/binary_method.hpp"

#include <memory>
#include <utility>

namespace zub::python
{

namespace
{
struct BinaryMethodData
{
    BinaryMethod method;
    bool keeps_self_alive;
};

PyObject* call_binary(const void* data, PyObject** args, std::uint32_t call_flags, nb::detail::cleanup_list* cleanup)
{
    const auto& binary = descriptor<BinaryMethodData>(data);
    void* self = erased_instance(*binary.method.self, args[0], self_flags(call_flags), cleanup);
    if (!self)
        return NB_NEXT_OVERLOAD;
    void* argument = erased_instance(*binary.method.argument, args[1], argument_flags(call_flags), cleanup);
    if (!argument)
        return NB_NEXT_OVERLOAD;
    PyObject* result = binary.method.call(binary.method.context, self, argument, cleanup);
    // A null result is passed on as it is; only a real object can be made to keep `args[0]`, the
    // Python self, alive.
    if (result && binary.keeps_self_alive)
        NB_CALL(keep_alive_py)(NB_CTX, result, args[0]);
    return result;
}
}

void bind_binary_method(nb::handle cls, const char* name, const char* argument_name, BinaryMethod method, const ErasedType& result, bool keeps_self_alive,
                        const char* doc)
{
    ErasedFunction function;
    function.entry = &call_binary;
    function.self = method.self;
    function.parameters = { ErasedType { "%", { method.argument } } };
    function.names = { argument_name };
    function.result = result;
    function.keeps_alive = keeps_self_alive;
    function.doc = doc;
    // The move stands last because the assignments above still read `method.self` and
    // `method.argument`.
    function.data = std::make_shared<const BinaryMethodData>(BinaryMethodData { std::move(method), keeps_self_alive });
    def_erased(cls, name, function);
}

}
