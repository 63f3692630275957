/*
 * Exposes containers to Python through entries that know a container just as a void pointer, so
 * one entry serves the containers whose functions share a signature. A bind function packs the
 * container's type_info and a function pointer into a shared descriptor and registers it with an
 * entry. On a call the entry reads the descriptor back, turns args[0] into the container's
 * address, converts the arguments and calls the pointer. An argument that does not convert yields
 * next_overload before the container function runs. Values travel as const void*: a C++ object's
 * address when ValueClass::bound names a class, otherwise the Python object itself.
 */
#include "foundation/python/container_methods.hpp"

#include <nanobind/stl/pair.h>
#include <nanobind/stl/vector.h>

#include <memory>
#include <type_traits>

namespace zub::python
{

namespace
{
using nb::detail::cleanup_list;

/// A method's container class and its container function.
template<typename Call>
struct Method
{
    // Held as a bare address, so the type_info given to the bind function must outlive the method;
    // the result of typeid does, having static storage duration.
    const std::type_info* type;
    Call call;
};

/// A method whose values are of a value class, or whose result is a part.
template<typename Call>
struct ClassMethod
{
    const std::type_info* type;
    Call call;
    // Its `bound` pointer picks the form of the value: null means that the void pointers given to
    // and returned by `call` are PyObject pointers.
    ValueClass value;
    // Set by bind_part_method and null in the other descriptors of this type, so call_part_method
    // alone may dereference it.
    const std::type_info* part;
};

// The result type shown in the signature. It has to branch on void just as call_with does, so that
// a method declared to return None also returns it.
template<typename R>
const ErasedType& result_type()
{
    if constexpr (std::is_void_v<R>)
        return none_type();
    else
        return erased_type_of<R>();
}

/// A native result as the runtime's converter of its type gives it.
template<typename R>
PyObject* result_of(R&& value, cleanup_list* cleanup)
{
    // The value is a temporary of the call, so the move policy lets the Python object take over
    // its contents instead of referring to storage that is about to vanish. Vectors become lists
    // and pairs become tuples through the two stl headers included above.
    return nb::detail::make_caster<std::remove_cvref_t<R>>::from_cpp(std::forward<R>(value), nb::rv_policy::move, cleanup).ptr();
}

/// The call of a container function with the converted arguments; a void
/// result is None.
template<typename R, typename Call>
PyObject* call_with(cleanup_list* cleanup, Call&& call)
{
    // R is given explicitly because a void call has no value to hand to result_of; the branch must
    // be settled at compile time.
    if constexpr (std::is_void_v<R>)
    {
        call();
        return none_result();
    }
    else
    {
        return result_of(call(), cleanup);
    }
}

// Converts an index argument and leaves `index` untouched on failure. The 32-bit caster refuses
// what does not fit instead of wrapping it: -1 and 4294967296 both give false, and the caller then
// declines the overload. Whether the index lies within the container is not checked here; that is
// left to the container function.
bool read_index(PyObject* source, std::uint32_t call_flags, cleanup_list* cleanup, std::uint32_t& index)
{
    nb::detail::make_caster<std::uint32_t> caster;
    if (!caster.from_python(source, value_argument_flags(call_flags), cleanup))
        return false;
    index = caster.value;
    return true;
}

/// A value argument as a container function takes it: the C++ object's
/// address or the object itself; null when it is no object of the class.
const void* read_value(const ValueClass& value, PyObject* source, std::uint32_t call_flags, cleanup_list* cleanup)
{
    // Any object is accepted here, None included, so this path does not return null. The pointer
    // is borrowed from the call's arguments: a container function that stores the object has to
    // take its own reference.
    if (!value.bound)
        return source;
    // An implicit conversion may produce a temporary that the cleanup list owns until the call
    // ends, so the container function must copy the value and not keep this address.
    return erased_instance(*value.bound, source, argument_flags(call_flags), cleanup);
}

/// A value handed out: a new copy of the C++ object, or the stored object.
PyObject* value_result(const ValueClass& value, const void* stored, cleanup_list* cleanup)
{
    if (!value.bound)
    {
        // The container keeps its own reference, and the caller of a method receives one it will
        // release. Without the increment, each read would take a reference away from the
        // container. `stored` must therefore point to a live object.
        auto* object = static_cast<PyObject*>(const_cast<void*>(stored));
        Py_INCREF(object);
        return object;
    }
    // Copying detaches the result from the container's slot, so a later change or reallocation of
    // the container does not leave Python with a dangling address.
    return erased_put(*value.bound, const_cast<void*>(stored), nb::rv_policy::copy, cleanup);
}

// The signature type of a value, matching what read_value accepts and value_result returns: any
// object, or the bound class, whose type fills the single % of the text.
ErasedType value_type(const ValueClass& value)
{
    if (!value.bound)
        return erased_type_of<nb::object>();
    return ErasedType { "%", { value.bound } };
}

/// The value parameter: an object of the class, or any object with None as
/// default.
void add_value_parameter(ErasedFunction& function, const char* parameter, const ValueClass& value)
{
    function.parameters.push_back(value_type(value));
    function.names.push_back(parameter);
    if (!value.bound)
    {
        // Defaults line up with the names by position. For bind_add_at the names are first, second
        // and the value, so the list grows to three entries and None goes into the third; the two
        // indices stay without a default. The name must be pushed before this resize.
        function.defaults.resize(function.names.size());
        function.defaults.back() = nb::none();
    }
}

// Ties the lifetime of self to that of the result and passes the result through.
PyObject* keep_self_alive(PyObject* result, PyObject* self)
{
    // A null result means that a Python error is pending; there is nothing to attach self to, and
    // the null has to reach the runtime as it is.
    if (result)
        NB_CALL(keep_alive_py)(NB_CTX, result, self);
    return result;
}

// The entry for container functions that take no argument besides the container.
template<typename R>
PyObject* call_container_method(const void* data, PyObject** args, std::uint32_t call_flags, cleanup_list* cleanup)
{
    // The data pointer carries no type, so the type named here must be exactly the one
    // bind_container_method stored. The same pairing holds between the other entries and their
    // bind functions.
    const auto& method = descriptor<Method<R (*)(void*)>>(data);
    void* container = erased_instance(*method.type, args[0], self_flags(call_flags), cleanup);
    if (!container)
        return next_overload;
    return call_with<R>(cleanup, [&] { return method.call(container); });
}

// The entry for functions of one index, where args[0] is self and args[1] the index.
template<typename R>
PyObject* call_index_method(const void* data, PyObject** args, std::uint32_t call_flags, cleanup_list* cleanup)
{
    const auto& method = descriptor<Method<R (*)(void*, std::uint32_t)>>(data);
    void* container = erased_instance(*method.type, args[0], self_flags(call_flags), cleanup);
    std::uint32_t index = 0;
    // The container is tested first, so the index is not converted for a self of the wrong class.
    if (!container || !read_index(args[1], call_flags, cleanup, index))
        return next_overload;
    return call_with<R>(cleanup, [&] { return method.call(container, index); });
}

// The entry for functions that make an iterator. They return a finished Python object, so no
// converter runs on the result.
PyObject* call_iterator_method(const void* data, PyObject** args, std::uint32_t call_flags, cleanup_list* cleanup)
{
    const auto& method = descriptor<Method<PyObject* (*)(void*)>>(data);
    void* container = erased_instance(*method.type, args[0], self_flags(call_flags), cleanup);
    if (!container)
        return next_overload;
    // An iterator may refer into the container; holding self keeps the container in place while a
    // loop such as one over a temporary still runs.
    return keep_self_alive(method.call(container), args[0]);
}

// As call_iterator_method, with an index that selects what is iterated.
PyObject* call_index_iterator_method(const void* data, PyObject** args, std::uint32_t call_flags, cleanup_list* cleanup)
{
    const auto& method = descriptor<Method<PyObject* (*)(void*, std::uint32_t)>>(data);
    void* container = erased_instance(*method.type, args[0], self_flags(call_flags), cleanup);
    std::uint32_t index = 0;
    if (!container || !read_index(args[1], call_flags, cleanup, index))
        return next_overload;
    return keep_self_alive(method.call(container, index), args[0]);
}

// Reads the value at an index. The container function returns the address of the stored value, and
// value_result decides whether that is copied or handed out as an object.
PyObject* call_value_method(const void* data, PyObject** args, std::uint32_t call_flags, cleanup_list* cleanup)
{
    const auto& method = descriptor<ClassMethod<const void* (*)(void*, std::uint32_t)>>(data);
    void* container = erased_instance(*method.type, args[0], self_flags(call_flags), cleanup);
    std::uint32_t index = 0;
    if (!container || !read_index(args[1], call_flags, cleanup, index))
        return next_overload;
    PyObject* result = value_result(method.value, method.call(container, index), cleanup);
    // A copied value can itself refer to something its owner holds, which a copy does not protect;
    // the value's class states through this flag whether self must stay alive for it.
    return method.value.keeps_owner_alive ? keep_self_alive(result, args[0]) : result;
}

// Returns a part of the container as an object of its own class, by reference and not by copy.
PyObject* call_part_method(const void* data, PyObject** args, std::uint32_t call_flags, cleanup_list* cleanup)
{
    const auto& method = descriptor<ClassMethod<const void* (*)(void*)>>(data);
    void* container = erased_instance(*method.type, args[0], self_flags(call_flags), cleanup);
    if (!container)
        return next_overload;
    // With reference_internal the Python object refers to the part in place, so changes through it
    // reach the container, and the runtime keeps self alive for it. That is why keep_self_alive is
    // not called here.
    return erased_put(*method.part, const_cast<void*>(method.call(container)), nb::rv_policy::reference_internal, cleanup);
}

// Adds a value and returns the number that the container function gives back.
PyObject* call_add_value(const void* data, PyObject** args, std::uint32_t call_flags, cleanup_list* cleanup)
{
    const auto& method = descriptor<ClassMethod<std::uint32_t (*)(void*, const void*)>>(data);
    void* container = erased_instance(*method.type, args[0], self_flags(call_flags), cleanup);
    if (!container)
        return next_overload;
    // Null means refusal, never a None value: for unbound values None arrives as the address of
    // the None object and is added like any other.
    const void* value = read_value(method.value, args[1], call_flags, cleanup);
    if (!value)
        return next_overload;
    return result_of(method.call(container, value), cleanup);
}

// Adds a value with two indices. For a call with 3, 5 and v, args[1] gives first = 3, args[2]
// gives second = 5 and args[3] is v.
template<typename R>
PyObject* call_add_at(const void* data, PyObject** args, std::uint32_t call_flags, cleanup_list* cleanup)
{
    const auto& method = descriptor<ClassMethod<R (*)(void*, std::uint32_t, std::uint32_t, const void*)>>(data);
    void* container = erased_instance(*method.type, args[0], self_flags(call_flags), cleanup);
    std::uint32_t first = 0;
    std::uint32_t second = 0;
    // Both indices are converted before the value, and the container is touched after the last
    // conversion has succeeded, so a bad second index cannot leave a half-made addition.
    if (!container || !read_index(args[1], call_flags, cleanup, first) || !read_index(args[2], call_flags, cleanup, second))
        return next_overload;
    const void* value = read_value(method.value, args[3], call_flags, cleanup);
    if (!value)
        return next_overload;
    return result_of(method.call(container, first, second, value), cleanup);
}

// What construct_from needs to build one class from an object of another.
struct InitFrom
{
    const std::type_info* type;
    const std::type_info* source;
    // Builds the object in raw storage, so it must use placement construction and not assign to
    // `storage`.
    void (*construct)(void* storage, const void* from);
};

// The entry behind `__init__`: builds the C++ object inside the Python object that the runtime has
// already allocated.
PyObject* construct_from(const void* data, PyObject** args, std::uint32_t call_flags, cleanup_list* cleanup)
{
    const auto& init = descriptor<InitFrom>(data);
    // The storage under construction: self converts without implicit conversion.
    void* storage = erased_instance(*init.type, args[0], call_flags & ~nb::detail::cast_flags::convert, cleanup);
    if (!storage)
        return next_overload;
    // The source is converted before anything is built, so a refused source leaves the storage
    // unconstructed for another overload to fill.
    const void* from = erased_instance(*init.source, args[1], argument_flags(call_flags), cleanup);
    if (!from)
        return next_overload;
    init.construct(storage, from);
    return none_result();
}

// An iterator is its own iterable in Python, so `__iter__` returns self.
PyObject* iterate_self(const void*, PyObject** args, std::uint32_t, cleanup_list*)
{
    // The result counts as a new reference while args[0] is borrowed, hence the increment.
    Py_INCREF(args[0]);
    return args[0];
}

// The entry behind `__next__`, where self is the iteration state.
PyObject* next_index(const void* data, PyObject** args, std::uint32_t call_flags, cleanup_list* cleanup)
{
    const auto& method = descriptor<Method<PyObject* (*)(void*)>>(data);
    void* state = erased_instance(*method.type, args[0], self_flags(call_flags), cleanup);
    if (!state)
        return next_overload;
    // The object is passed on without conversion, so the `next` function must return a new
    // reference and has to signal the end of the iteration itself.
    return method.call(state);
}
}

template<typename R>
void bind_container_method(nb::handle cls, const std::type_info& type, const char* name, R (*call)(void* container), const char* doc)
{
    auto function = erased_method(type, &call_container_method<R>, std::make_shared<const Method<R (*)(void*)>>(Method<R (*)(void*)> { &type, call }), result_type<R>());
    function.doc = doc;
    def_erased(cls, name, function);
}

// The template bodies live in this source file, so a result type works for other sources only when
// it is instantiated here; another one needs its own line, or linking fails.
template void bind_container_method<void>(nb::handle, const std::type_info&, const char*, void (*)(void*), const char*);
template void bind_container_method<std::uint64_t>(nb::handle, const std::type_info&, const char*, std::uint64_t (*)(void*), const char*);
template void bind_container_method<std::vector<std::uint32_t>>(nb::handle, const std::type_info&, const char*, std::vector<std::uint32_t> (*)(void*), const char*);

// The index parameter has to be declared in `parameters` and `names` together, since the entry
// reads it from args[1].
template<typename R>
void bind_index_method(nb::handle cls, const std::type_info& type, const char* name, const char* parameter, R (*call)(void* container, std::uint32_t index))
{
    using Call = R (*)(void*, std::uint32_t);
    auto function = erased_method(type, &call_index_method<R>, std::make_shared<const Method<Call>>(Method<Call> { &type, call }), result_type<R>());
    function.parameters = { erased_type_of<std::uint32_t>() };
    function.names = { parameter };
    def_erased(cls, name, function);
}

template void bind_index_method<void>(nb::handle, const std::type_info&, const char*, const char*, void (*)(void*, std::uint32_t));
template void bind_index_method<bool>(nb::handle, const std::type_info&, const char*, const char*, bool (*)(void*, std::uint32_t));
template void bind_index_method<std::uint32_t>(nb::handle, const std::type_info&, const char*, const char*, std::uint32_t (*)(void*, std::uint32_t));
template void bind_index_method<std::vector<std::uint32_t>>(nb::handle,
                                                             const std::type_info&,
                                                             const char*,
                                                             const char*,
                                                             std::vector<std::uint32_t> (*)(void*, std::uint32_t));

void bind_iterator_method(nb::handle cls, const std::type_info& type, const char* name, PyObject* (*make)(void* container))
{
    using Call = PyObject* (*)(void*);
    auto function = erased_method(
        type, &call_iterator_method, std::make_shared<const Method<Call>>(Method<Call> { &type, make }), erased_type_of<nb::typed<nb::iterator, std::uint32_t>>());
    // Declares what call_iterator_method does through keep_self_alive; the two must agree.
    function.keeps_alive = true;
    def_erased(cls, name, function);
}

void bind_iterator_method(nb::handle cls, const std::type_info& type, const char* name, const char* parameter, PyObject* (*make)(void* container, std::uint32_t index))
{
    using Call = PyObject* (*)(void*, std::uint32_t);
    auto function = erased_method(type,
                              &call_index_iterator_method,
                              std::make_shared<const Method<Call>>(Method<Call> { &type, make }),
                              erased_type_of<nb::typed<nb::iterator, std::uint32_t>>());
    function.parameters = { erased_type_of<std::uint32_t>() };
    function.names = { parameter };
    function.keeps_alive = true;
    def_erased(cls, name, function);
}

void bind_value_method(nb::handle cls,
                          const std::type_info& type,
                          const char* name,
                          const char* parameter,
                          const ValueClass& value,
                          const void* (*read)(void* container, std::uint32_t index))
{
    using Call = const void* (*)(void*, std::uint32_t);
    auto function = erased_method(type,
                              &call_value_method,
                              std::make_shared<const ClassMethod<Call>>(ClassMethod<Call> { &type, read, value, nullptr }),
                              value_type(value));
    function.parameters = { erased_type_of<std::uint32_t>() };
    function.names = { parameter };
    // Copied from the same flag that call_value_method tests, so the declaration and the behaviour
    // cannot drift apart.
    function.keeps_alive = value.keeps_owner_alive;
    def_erased(cls, name, function);
}

void bind_part_method(nb::handle cls, const std::type_info& type, const char* name, const std::type_info& part, const void* (*read)(void* container))
{
    using Call = const void* (*)(void*);
    // The value class stays empty because a part is described by `part` alone, which is both the
    // declared result type and the class the entry wraps the address in.
    def_erased(
        cls,
        name,
        erased_method(type, &call_part_method, std::make_shared<const ClassMethod<Call>>(ClassMethod<Call> { &type, read, {}, &part }), ErasedType { "%", { &part } }));
}

void bind_add_value(nb::handle cls,
                    const std::type_info& type,
                    const char* name,
                    const char* parameter,
                    const ValueClass& value,
                    std::uint32_t (*add)(void* container, const void* value))
{
    using Call = std::uint32_t (*)(void*, const void*);
    auto function =
        erased_method(type, &call_add_value, std::make_shared<const ClassMethod<Call>>(ClassMethod<Call> { &type, add, value, nullptr }), erased_type_of<std::uint32_t>());
    // Appends the value as the sole parameter after self, optional with None as default when any
    // object is accepted.
    add_value_parameter(function, parameter, value);
    def_erased(cls, name, function);
}

template<typename R>
void bind_add_at(nb::handle cls,
                 const std::type_info& type,
                 const char* name,
                 const char* first,
                 const char* second,
                 const char* parameter,
                 const ValueClass& value,
                 R (*add)(void* container, std::uint32_t first, std::uint32_t second, const void* value))
{
    using Call = R (*)(void*, std::uint32_t, std::uint32_t, const void*);
    auto function =
        erased_method(type, &call_add_at<R>, std::make_shared<const ClassMethod<Call>>(ClassMethod<Call> { &type, add, value, nullptr }), result_type<R>());
    function.parameters = { erased_type_of<std::uint32_t>(), erased_type_of<std::uint32_t>() };
    function.names = { first, second };
    // Must follow the two assignments above: it appends to both lists, and assigning afterwards
    // would drop the value parameter.
    add_value_parameter(function, parameter, value);
    def_erased(cls, name, function);
}

template void bind_add_at<std::uint32_t>(nb::handle,
                                         const std::type_info&,
                                         const char*,
                                         const char*,
                                         const char*,
                                         const char*,
                                         const ValueClass&,
                                         std::uint32_t (*)(void*, std::uint32_t, std::uint32_t, const void*));
template void bind_add_at<std::pair<std::uint32_t, std::uint32_t>>(nb::handle,
                                                                    const std::type_info&,
                                                                    const char*,
                                                                    const char*,
                                                                    const char*,
                                                                    const char*,
                                                                    const ValueClass&,
                                                                    std::pair<std::uint32_t, std::uint32_t> (*)(void*, std::uint32_t, std::uint32_t, const void*));

// Both types are kept by address in the descriptor. The parameter gets no name, so the signature
// declares just its type.
void bind_init_from(nb::handle cls, const std::type_info& type, const std::type_info& source, void (*construct)(void* storage, const void* from))
{
    auto function = erased_method(type, &construct_from, std::make_shared<const InitFrom>(InitFrom { &type, &source, construct }), none_type());
    function.parameters = { ErasedType { "%", { &source } } };
    def_erased(cls, "__init__", function);
}

void bind_index_iterator_protocol(nb::handle cls, const std::type_info& state, PyObject* (*next)(void* state))
{
    using Call = PyObject* (*)(void*);
    // Both methods share this descriptor. `__iter__` does not read it, while `__next__` takes the
    // state's class and the `next` function from it.
    const auto data = std::make_shared<const Method<Call>>(Method<Call> { &state, next });
    def_erased(cls, "__iter__", erased_method(state, &iterate_self, data, erased_type_of<nb::handle>()));
    def_erased(cls, "__next__", erased_method(state, &next_index, data, erased_type_of<std::uint32_t>()));
}

}
