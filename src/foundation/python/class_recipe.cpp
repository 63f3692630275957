/*
 * Gives bound classes their comparisons, hashes, texts, constructors and properties through a few
 * common entry functions. A binder packs C++ types, offsets and function pointers into a shared
 * constant descriptor and registers an entry over it. On a call, the entry reads the descriptor
 * back, turns Python arguments into C++ addresses with `erased_instance`, and returns
 * `next_overload` when one does not fit. Many methods of self alone go through `call_unary`, whose
 * small context holds a function pointer or a number. The binders of comparisons first set
 * `__hash__` to None, so a hash has to be bound after them.
 */
#include "foundation/hash.hpp"
#include "foundation/python/class_recipe.hpp"
#include "foundation/python/refused_value.hpp"
#include "foundation/python/unary_property.hpp"
#include "foundation/index.hpp"

#include <fmt/format.h>
#include <nanobind/stl/string.h>

#include <cstring>
#include <type_traits>
#include <utility>

namespace zub::python
{

namespace
{
using nb::detail::cleanup_list;

// Comparisons

enum class Operator : std::uint8_t
{
    eq,
    lt,
    le,
    gt,
    ge,
};

// The data of one bound operator: `bind_ordering` makes five of these with the same ordering and a
// different `op`, so that `compare` serves them all.
struct Comparison
{
    Ordering ordering;
    Operator op;
};

PyObject* compare(const void* data, PyObject** args, std::uint32_t call_flags, cleanup_list* cleanup)
{
    const auto& comparison = descriptor<Comparison>(data);
    const auto& ordering = comparison.ordering;
    const void* lhs = erased_instance(*ordering.type, args[0], self_flags(call_flags), cleanup);
    if (!lhs)
        return next_overload;
    const void* rhs = erased_instance(*ordering.type, args[1], argument_flags(call_flags), cleanup);
    if (!rhs)
        return next_overload;
    bool result = false;
    switch (comparison.op)
    {
        case Operator::eq: result = ordering.equal(lhs, rhs); break;
        case Operator::lt: result = ordering.less(lhs, rhs); break;
        // `a <= b` is computed as not `b < a`, so `less` and `equal` are enough. With 3 and 5,
        // less(5, 3) is false and 3 <= 5 comes out true. This needs a total order: two values of
        // which neither is less would count as both <= and >=, even if `equal` denies them.
        case Operator::le: result = !ordering.less(rhs, lhs); break;
        case Operator::gt: result = ordering.less(rhs, lhs); break;
        case Operator::ge: result = !ordering.less(lhs, rhs); break;
    }
    return PyBool_FromLong(result);
}

// Methods of one argument

struct UnaryMethodData
{
    UnaryMethod method;
    bool keeps_self_alive;
};

PyObject* call_unary(const void* data, PyObject** args, std::uint32_t call_flags, cleanup_list* cleanup)
{
    const auto& unary = descriptor<UnaryMethodData>(data);
    const void* self = erased_instance(*unary.method.self, args[0], self_flags(call_flags), cleanup);
    if (!self)
        return next_overload;
    // The check refuses by throwing, so `get` runs only on an object that passed.
    if (unary.method.check)
        unary.method.check(self);
    PyObject* result = unary.method.get(unary.method.context, self, cleanup);
    if (result && unary.keeps_self_alive)
        NB_CALL(keep_alive_py)(NB_CTX, result, args[0]);
    return result;
}

/// A trivially copyable value kept in a method's context, and read back.
template<typename T>
MethodContext context_of(const T& value)
{
    static_assert(std::is_trivially_copyable_v<T> && sizeof(T) <= sizeof(MethodContext::bytes));
    // Bytes beyond the size of T stay zero through the member's initializer. The context keeps no
    // record of T.
    MethodContext context;
    std::memcpy(context.bytes, &value, sizeof(T));
    return context;
}

// The caller has to name the same T that `context_of` stored, since nothing in the bytes tells a
// function pointer from a number.
template<typename T>
T value_in(const MethodContext& context)
{
    T value;
    std::memcpy(&value, context.bytes, sizeof(T));
    return value;
}

using TextFunction = std::string (*)(const void*);
using HashFunction = std::uint64_t (*)(const void*);

PyObject* text_of(const MethodContext& context, const void* self, cleanup_list*)
{
    const std::string value = value_in<TextFunction>(context)(self);
    // The explicit length keeps null characters inside the text. The bytes are decoded as UTF-8;
    // if they are not valid, the result is null with a Python error set, and `call_unary` passes
    // it on.
    return PyUnicode_FromStringAndSize(value.data(), static_cast<Py_ssize_t>(value.size()));
}

PyObject* hash_of(const MethodContext& context, const void* self, cleanup_list*)
{
    // The 64-bit value may exceed the range of Python's own hashes; `hash()` reduces the integer
    // that `__hash__` returns, so nothing is cut off here.
    return PyLong_FromUnsignedLongLong(value_in<HashFunction>(context)(self));
}

// Index classes: a 32-bit value first and alone.

std::uint32_t value_of(const void* index) { return *static_cast<const std::uint32_t*>(index); }

bool equal_values(const void* lhs, const void* rhs) { return value_of(lhs) == value_of(rhs); }

bool less_values(const void* lhs, const void* rhs) { return value_of(lhs) < value_of(rhs); }

// Takes conversion out of the lookup of self, because a constructor must fill the storage of the
// very object it was given and not that of a temporary made from it. The other flags of the call
// stay as they are.
std::uint32_t construct_flags(std::uint32_t call_flags) noexcept { return call_flags & ~nb::detail::cast_flags::convert; }

PyObject* construct_index(const void* data, PyObject** args, std::uint32_t call_flags, cleanup_list* cleanup)
{
    const auto& index = descriptor<IndexClass>(data);
    void* storage = erased_instance(*index.type, args[0], construct_flags(call_flags), cleanup);
    if (!storage)
        return next_overload;
    // Null asks for the default value, the same one that `max_index` returns.
    index.construct(storage, nullptr);
    return none_result();
}

PyObject* construct_index_from_value(const void* data, PyObject** args, std::uint32_t call_flags, cleanup_list* cleanup)
{
    const auto& index = descriptor<IndexClass>(data);
    void* storage = erased_instance(*index.type, args[0], construct_flags(call_flags), cleanup);
    if (!storage)
        return next_overload;
    nb::detail::make_caster<std::uint32_t> value;
    // The conversion fails for a negative number and for 4294967296 or more, so these decline the
    // overload before `construct` sees them. A number that fits 32 bits can still be refused by
    // `construct`, which throws.
    if (!value.from_python(args[1], value_argument_flags(call_flags), cleanup))
        return next_overload;
    const std::uint32_t number = value.value;
    index.construct(storage, &number);
    return none_result();
}

PyObject* max_index(const void* data, PyObject**, std::uint32_t, cleanup_list* cleanup)
{
    const auto& index = descriptor<IndexClass>(data);
    // Room for an object whose type is known only at run time: eight aligned bytes, of which the
    // 32-bit value takes four. The move policy gives Python an object of its own, so the buffer
    // may end with this call. No destructor runs on it, so the index type must not need one.
    alignas(std::uint64_t) unsigned char storage[sizeof(std::uint64_t)];
    index.construct(storage, nullptr);
    return erased_put(*index.type, storage, nb::rv_policy::move, cleanup);
}

PyObject* max_value(const void* data, PyObject**, std::uint32_t, cleanup_list*)
{
    return PyLong_FromUnsignedLong(descriptor<IndexClass>(data).max_value);
}

// Serves `__int__`, `__index__`, `value` and `__hash__` alike. An index of 7 thus hashes as 7, and
// indices that `equal_values` finds equal have equal hashes.
PyObject* value_as_int(const MethodContext&, const void* self, cleanup_list*) { return PyLong_FromUnsignedLong(value_of(self)); }

PyObject* value_is_max(const MethodContext& context, const void* self, cleanup_list*)
{
    return PyBool_FromLong(value_of(self) == value_in<std::uint32_t>(context));
}

// Has an entry of its own because the text needs the class name, a `std::string`, which a
// trivially copyable context cannot hold. The name `Node` and the value 7 give `Node(7)`.
PyObject* index_repr(const void* data, PyObject** args, std::uint32_t call_flags, cleanup_list* cleanup)
{
    const auto& index = descriptor<IndexClass>(data);
    const void* self = erased_instance(*index.type, args[0], self_flags(call_flags), cleanup);
    if (!self)
        return next_overload;
    const std::string text = fmt::format("{}({})", index.name, value_of(self));
    return PyUnicode_FromStringAndSize(text.data(), static_cast<Py_ssize_t>(text.size()));
}

// View classes: a repository address and a 32-bit index.

struct ViewIdentity
{
    std::uint32_t index;
    std::uint64_t repository;

    friend bool operator==(const ViewIdentity&, const ViewIdentity&) = default;
    friend bool operator<(const ViewIdentity& lhs, const ViewIdentity& rhs)
    {
        // The repository only breaks ties: (index 3, repository 9) comes before (4, 1) because 3 <
        // 4, and (3, 1) comes before (3, 9) by the repository.
        return lhs.index < rhs.index || (lhs.index == rhs.index && lhs.repository < rhs.repository);
    }
};

ViewIdentity identity_of(const ViewClass& view, const void* object)
{
    std::uint32_t index = 0;
    std::memcpy(&index, static_cast<const unsigned char*>(object) + view.index_offset, sizeof index);
    // `identity` throws for a view it refuses, so comparing or hashing such a view raises instead
    // of answering from the index alone.
    return ViewIdentity { index, view.identity(object) };
}

PyObject* view_index(const void* data, PyObject** args, std::uint32_t call_flags, cleanup_list* cleanup)
{
    const auto& view = descriptor<ViewClass>(data);
    const auto* self = static_cast<const unsigned char*>(erased_instance(*view.type, args[0], self_flags(call_flags), cleanup));
    if (!self)
        return next_overload;
    // The four bytes of the index are passed on as an object of the index class without running
    // its constructor, which relies on such an object being a lone 32-bit value. Python receives
    // its own copy, independent of the view.
    alignas(std::uint64_t) unsigned char index[sizeof(std::uint64_t)];
    std::memcpy(index, self + view.index_offset, sizeof(std::uint32_t));
    return erased_put(*view.index_type, index, nb::rv_policy::move, cleanup);
}

struct ViewComparison
{
    ViewClass view;
    Operator op;
};

PyObject* compare_views(const void* data, PyObject** args, std::uint32_t call_flags, cleanup_list* cleanup)
{
    const auto& comparison = descriptor<ViewComparison>(data);
    const auto& view = comparison.view;
    const void* lhs_object = erased_instance(*view.type, args[0], self_flags(call_flags), cleanup);
    if (!lhs_object)
        return next_overload;
    const void* rhs_object = erased_instance(*view.type, args[1], argument_flags(call_flags), cleanup);
    if (!rhs_object)
        return next_overload;
    // Both identities are fetched before the operator is looked at, so even `==` between views of
    // different indices raises when either view is refused.
    const ViewIdentity lhs = identity_of(view, lhs_object);
    const ViewIdentity rhs = identity_of(view, rhs_object);
    bool result = false;
    switch (comparison.op)
    {
        case Operator::eq: result = lhs == rhs; break;
        case Operator::lt: result = lhs < rhs; break;
        case Operator::le: result = !(rhs < lhs); break;
        case Operator::gt: result = rhs < lhs; break;
        case Operator::ge: result = !(lhs < rhs); break;
    }
    return PyBool_FromLong(result);
}

PyObject* hash_view(const void* data, PyObject** args, std::uint32_t call_flags, cleanup_list* cleanup)
{
    const auto& view = descriptor<ViewClass>(data);
    const void* self = erased_instance(*view.type, args[0], self_flags(call_flags), cleanup);
    if (!self)
        return next_overload;
    // Uses the same index and repository that `compare_views` compares, so equal views have equal
    // hashes, as lookups in a dict or set require.
    const ViewIdentity identity = identity_of(view, self);
    // The hash of the view's identifying members, which no record type enters.
    return PyLong_FromUnsignedLongLong(hash_members(std::make_tuple(Index<void>(identity.index), identity.repository)));
}

// Properties and constructors

struct FieldProperty
{
    const std::type_info* owner;
    std::size_t offset;
    FieldCrossing crossing;
    std::string name;
    bool keeps_value_alive = false;
};

PyObject* read_field(const void* data, PyObject** args, std::uint32_t call_flags, cleanup_list* cleanup)
{
    const auto& field = descriptor<FieldProperty>(data);
    auto* owner = static_cast<char*>(erased_instance(*field.owner, args[0], self_flags(call_flags), cleanup));
    if (!owner)
        return next_overload;
    // A value of a bound class is returned as an object that refers into the owner's memory, so
    // changes made through it reach the owner; the `reference_internal` policy keeps the owner
    // alive meanwhile.
    if (field.crossing.bound)
        return erased_put(*field.crossing.bound, owner + field.offset, nb::rv_policy::reference_internal, cleanup);
    return field.crossing.read(owner + field.offset, nb::rv_policy::reference_internal, cleanup);
}

/// The signature text of the values a crossing writes: the bound class, or
/// the crossing's own.
ErasedType write_type_of(const FieldCrossing& crossing)
{
    if (crossing.bound)
        return ErasedType { "%", { crossing.bound } };
    // Read without a test for null, so a crossing that names no bound class must set `write_type`.
    return *crossing.write_type;
}

/// Writes the value, or refuses it (the property's one overload runs in the
/// converting pass only, so a refusal here is final).
PyObject* write_field(const void* data, PyObject** args, std::uint32_t call_flags, cleanup_list* cleanup)
{
    const auto& field = descriptor<FieldProperty>(data);
    auto* owner = static_cast<char*>(erased_instance(*field.owner, args[0], self_flags(call_flags), cleanup));
    if (!owner)
        return next_overload;
    // Stands until a write succeeds, so an argument that is no instance of the bound class reaches
    // the refusal below with the field untouched.
    WriteOutcome outcome = WriteOutcome::refused;
    if (field.crossing.bound)
    {
        const void* value = erased_instance(*field.crossing.bound, args[1], argument_flags(call_flags), cleanup);
        if (value)
        {
            // A plain byte copy, with no assignment operator run, which is why `bound` is only for
            // trivially copyable classes. `size` must be the size of that class: a smaller one
            // would leave part of the old value, a larger one would overwrite what follows the
            // field.
            std::memcpy(owner + field.offset, value, field.crossing.size);
            outcome = WriteOutcome::written;
        }
    }
    else
    {
        outcome = field.crossing.write(owner + field.offset, args[1], value_argument_flags(call_flags), cleanup);
    }
    if (outcome != WriteOutcome::written)
    {
        // Raising is left to a call that allows conversion; before that, a value that would still
        // convert could be refused too early.
        if (!(call_flags & nb::detail::cast_flags::convert))
            return next_overload;
        // Told apart first, so that a value of the right type outside the range raises
        // `ValueError` and the rest `TypeError`. Both calls leave by an exception, so the lines
        // after this block run only once the value is stored.
        if (outcome == WriteOutcome::out_of_range)
            throw_out_of_range_value(args[0], field.name.c_str(), field.crossing.accepts, args[1]);
        throw_refused_value(args[0], field.name.c_str(), field.crossing.accepts, write_type_of(field.crossing), args[1]);
    }
    // Here the owner keeps the written object alive, the reverse of `call_unary`, where the result
    // keeps self alive. A later write does not undo the tie made by an earlier one.
    if (field.keeps_value_alive && args[1] != Py_None)
        NB_CALL(keep_alive_py)(NB_CTX, args[0], args[1]);
    return none_result();
}

struct DefaultInit
{
    const std::type_info* type;
    void (*construct)(void*);
};

PyObject* default_init(const void* data, PyObject** args, std::uint32_t call_flags, cleanup_list* cleanup)
{
    const auto& init = descriptor<DefaultInit>(data);
    void* storage = erased_instance(*init.type, args[0], construct_flags(call_flags), cleanup);
    if (!storage)
        return next_overload;
    init.construct(storage);
    // Python accepts nothing but None as the result of `__init__`.
    return none_result();
}

/// The signature text of the values a crossing reads: the bound class, or
/// the crossing's own.
ErasedType read_type_of(const FieldCrossing& crossing)
{
    // A crossing may read as one type and accept another, hence the separate pointer. Without a
    // bound class `read_type` must be set, for read-only properties too.
    if (crossing.bound)
        return ErasedType { "%", { crossing.bound } };
    return *crossing.read_type;
}

// `__ne__` has no entry, because Python derives `!=` by inverting the answer of `__eq__`.
constexpr std::pair<const char*, Operator> operators[] = {
    { "__eq__", Operator::eq }, { "__lt__", Operator::lt }, { "__le__", Operator::le }, { "__gt__", Operator::gt }, { "__ge__", Operator::ge },
};
}

PyObject* read_view_field(const MethodContext& context, const void* self, cleanup_list* cleanup)
{
    const auto field = value_in<ViewFieldContext>(context);
    const void* repository = nullptr;
    std::memcpy(&repository, static_cast<const unsigned char*>(self) + field.repository_offset, sizeof repository);
    // The record is looked up through the view on each read, so no record address is kept between
    // calls. The field then lies `offset` bytes in: a record at address 1000 with an offset of 16
    // is read at 1016.
    const auto* record = static_cast<const unsigned char*>(field.record(self));
    return field.read(repository, record + field.offset, cleanup);
}

std::string getter_name(const char* name) { return std::string("get_") + name; }

void bind_ordering(nb::handle cls, const Ordering& ordering)
{
    // The hash inherited from `object` goes by identity, so equal values would land in a dict as
    // different keys. Python drops that hash by itself when a class body defines `__eq__`, but not
    // when the method is added later, as here.
    nb::setattr(cls, "__hash__", nb::none());
    for (const auto& [name, op] : operators)
    {
        auto function = erased_method(*ordering.type, &compare, std::make_shared<const Comparison>(Comparison { ordering, op }), bool_type());
        // With this kind, comparing with a string by `==` comes out False through Python's
        // fallback, while `<` raises Python's usual `TypeError`.
        function.kind = ErasedKind::operator_method;
        function.parameters = { ErasedType { "%", { ordering.type } } };
        def_erased(cls, name, function);
    }
}

void bind_unary_method(nb::handle cls, const char* name, UnaryMethod method, const ErasedType& result, bool keeps_self_alive, const char* doc)
{
    // Refers to the type information itself and not to `method`, so it can be used in the next
    // statement, which moves `method` while its arguments are evaluated in no fixed order.
    const auto& self = *method.self;
    auto function = erased_method(self, &call_unary, std::make_shared<const UnaryMethodData>(UnaryMethodData { std::move(method), keeps_self_alive }), result);
    // The flag is given twice: the copy in the descriptor makes `call_unary` tie the result to
    // self, and this one goes into the registration.
    function.keeps_alive = keeps_self_alive;
    function.doc = doc;
    def_erased(cls, name, function);
}

void bind_unary_property(nb::handle cls, const char* name, UnaryMethod method, const ErasedType& result, bool keeps_self_alive)
{
    const auto& self = *method.self;
    auto getter = erased_method(self, &call_unary, std::make_shared<const UnaryMethodData>(UnaryMethodData { std::move(method), keeps_self_alive }), result);
    getter.keeps_alive = keeps_self_alive;
    // The invalid handle in the setter's place leaves the property read-only.
    install_property(cls, name, make_erased_accessor(cls, getter), nb::handle());
}

void bind_text_methods(nb::handle cls, const std::type_info& type, std::string (*text)(const void* value), ObjectCheck check)
{
    // Both names run the same function, so `str(x)` and `repr(x)` give the same text. The pointer
    // is stored under the type that `text_of` reads back.
    for (const char* name : { "__str__", "__repr__" })
        bind_unary_method(cls, name, UnaryMethod { &type, &text_of, context_of(text), check }, str_type());
}

void bind_hash_method(nb::handle cls, const std::type_info& type, std::uint64_t (*hash)(const void* value))
{
    bind_unary_method(cls, "__hash__", UnaryMethod { &type, &hash_of, context_of(hash) }, int_type());
}

void bind_index_members(nb::handle cls, const IndexClass& index)
{
    // One copy backs the entries below that need the whole description, so the caller's `index`
    // need not outlive this call.
    const auto shared = std::make_shared<const IndexClass>(index);
    const auto& type = *index.type;

    // The two `__init__` overloads are told apart by their argument count: none gives the default
    // value, one gives an index of that number.
    def_erased(cls, "__init__", erased_method(type, &construct_index, shared, none_type()));
    auto from_value = erased_method(type, &construct_index_from_value, shared, none_type());
    from_value.parameters = { int_type() };
    from_value.names = { "index" };
    def_erased(cls, "__init__", from_value);

    // `__index__` lets an object stand where Python wants an integer, as in a list subscript.
    // `value` is a method too, called as `x.value()`.
    for (const char* name : { "__int__", "__index__", "value" })
        bind_unary_method(cls, name, UnaryMethod { &type, &value_as_int }, int_type());
    // `context_of` deduces `std::uint32_t` from `max_value`, the type that `value_is_max` reads
    // back; a change of the member's type has to be made in both places.
    bind_unary_method(cls, "is_max", UnaryMethod { &type, &value_is_max, context_of(index.max_value) }, bool_type());

    auto max = erased_method(type, &max_index, shared, ErasedType { "%", { &type } });
    // Static, since `max_index` looks at no argument. `max()` returns an object of the class,
    // `MAX()` a plain integer.
    max.kind = ErasedKind::static_function;
    def_erased(cls, "max", max);
    auto max_number = erased_method(type, &max_value, shared, int_type());
    max_number.kind = ErasedKind::static_function;
    def_erased(cls, "MAX", max_number);

    bind_ordering(cls, Ordering { &type, &equal_values, &less_values });
    bind_unary_method(cls, "__hash__", UnaryMethod { &type, &value_as_int }, int_type());
    def_erased(cls, "__repr__", erased_method(type, &index_repr, shared, str_type()));
}

void bind_view_index(nb::handle cls, const ViewClass& view)
{
    // The class of `view.index_type` must be bound by the time the method is called, as the result
    // is made as an instance of it.
    def_erased(cls, "get_index", erased_method(*view.type, &view_index, std::make_shared<const ViewClass>(view), ErasedType { "%", { view.index_type } }));
}

void bind_view_identity(nb::handle cls, const ViewClass& view)
{
    nb::setattr(cls, "__hash__", nb::none());
    for (const auto& [name, op] : operators)
    {
        auto function = erased_method(*view.type, &compare_views, std::make_shared<const ViewComparison>(ViewComparison { view, op }), bool_type());
        function.kind = ErasedKind::operator_method;
        function.parameters = { ErasedType { "%", { view.type } } };
        def_erased(cls, name, function);
    }
    // Takes the place of the None set at the start, so views can serve as dict keys and set
    // members.
    def_erased(cls, "__hash__", erased_method(*view.type, &hash_view, std::make_shared<const ViewClass>(view), int_type()));
}

void bind_field_property(
    nb::handle cls, const char* name, const std::type_info& owner, std::size_t offset, const FieldCrossing& crossing, const FieldPropertyOptions& options)
{
    // One descriptor serves both the getter and the setter, so they agree on the owner, the offset
    // and the crossing.
    const auto field = std::make_shared<const FieldProperty>(FieldProperty { &owner, offset, crossing, name, options.keeps_value_alive });
    auto read = erased_method(owner, &read_field, field, read_type_of(crossing));
    read.doc = options.doc;
    // `borrow` takes a reference of its own to the caller's getter, so `getter` owns its object in
    // either case.
    const nb::object getter = options.getter.is_valid() ? nb::borrow(options.getter) : make_erased_accessor(cls, read);
    auto write = erased_method(owner, &write_field, field, none_type());
    write.parameters = { write_type_of(crossing) };
    // None reaches the setter where it takes it, and else where the setter
    // can name what it takes instead (no bound class, whose name the
    // signature could only give once every class is bound).
    const bool refuses_none = !crossing.accepts.or_none && write.parameters.front().types.empty();
    // With no `value_name` but `or_none` set, `names` becomes one null entry, and the parameter
    // stays positional only.
    if (options.value_name || crossing.accepts.or_none || refuses_none)
        write.names = { options.value_name };
    // The two flags are never both set, as `refuses_none` requires `or_none` to be false. Both are
    // false where None is not accepted and the signature lists a class.
    write.accepts_none = crossing.accepts.or_none;
    write.refuses_none = refuses_none;
    const auto setter = make_erased_accessor(cls, write);
    install_property(cls, name, getter, setter);
}

void bind_read_only_field_property(
    nb::handle cls, const char* name, const std::type_info& owner, std::size_t offset, const FieldCrossing& crossing, const char* doc)
{
    // Leaves the name and the keep-alive flag at their defaults, since only `write_field` reads
    // them.
    const auto field = std::make_shared<const FieldProperty>(FieldProperty { &owner, offset, crossing });
    auto getter = erased_method(owner, &read_field, field, read_type_of(crossing));
    getter.doc = doc;
    install_property(cls, name, make_erased_accessor(cls, getter), nb::handle());
}

void bind_default_init(nb::handle cls, const std::type_info& type, void (*construct)(void* storage))
{
    // The type goes into the descriptor as well, because `default_init` needs it to find the
    // storage behind `args[0]`.
    def_erased(cls, "__init__", erased_method(type, &default_init, std::make_shared<const DefaultInit>(DefaultInit { &type, construct }), none_type()));
}

}
