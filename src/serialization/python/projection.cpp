/*
 * Fills table rows from the dict a Python callable returns, and converts values between Python and
 * JSON both ways. The registry runs the closure for a new value: the value is copied into a Python
 * object, the callable is called, and the selected items go through `to_json`. That function
 * recurses through containers and re-enters the registry for native values, so another projection
 * may run before the first row is complete. Native objects met on the way are appended to the
 * closure's list, which holds them as long as the closure lives. The Python steps need the
 * interpreter lock, which the call operator takes itself.
 */
#include "serialization/python/projection.hpp"

#include "foundation/python/bound_types.hpp"
#include "foundation/stack_room.hpp"
#include "foundation/python/erased_function.hpp"
#include "serialization/native_types.hpp"
#include "serialization/python/errors.hpp"
#include "serialization/python/native_values.hpp"

#include <boost/json/array.hpp>
#include <boost/json/object.hpp>
#include <boost/json/string.hpp>

#include <memory>
#include <string_view>

namespace zub::python::detail
{

namespace
{
/// One level of the interpreter's recursion guard, left on every way out;
/// refused as well where the thread's stack has too little room left.
class RecursionGuard
{
public:
    // The stack check comes first: if it throws, no interpreter level has been entered. A throw
    // from either step means the destructor does not run, so a level is left only when it was
    // really entered.
    RecursionGuard()
    {
        zub::require_stack_room();
        if (Py_EnterRecursiveCall(" while serializing a projection") != 0)
            throw nb::python_error();
    }
    // A copy would leave the same level a second time.
    RecursionGuard(const RecursionGuard&) = delete;
    RecursionGuard& operator=(const RecursionGuard&) = delete;
    ~RecursionGuard() { Py_LeaveRecursiveCall(); }
};

// Picks the JSON integer kind by range: what fits a signed 64-bit integer becomes int64, larger
// values up to 2^64 - 1 become uint64. For 2^63 the first conversion sets `overflow` to 1 and the
// unsigned one succeeds; for -2^63 - 1 it is set to -1 and the unsigned conversion raises
// OverflowError, as it does for 2^64.
boost::json::value integer_to_json(nb::handle value)
{
    int overflow = 0;
    const long long number = PyLong_AsLongLongAndOverflow(value.ptr(), &overflow);
    if (overflow == 0)
    {
        // -1 is a valid result as well as the failure mark, so only a pending exception tells them
        // apart.
        if (number == -1 && PyErr_Occurred())
            throw nb::python_error();
        return static_cast<std::int64_t>(number);
    }
    const unsigned long long unsigned_number = PyLong_AsUnsignedLongLong(value.ptr());
    if (unsigned_number == static_cast<unsigned long long>(-1) && PyErr_Occurred())
        throw nb::python_error();
    return static_cast<std::uint64_t>(unsigned_number);
}

/// Calls `handle(key, value)` for the stored items of a dict (or dict
/// subclass instance) in their order, never through an overridden `items`,
/// `keys` or `__iter__`; each key and value is held while it is handled. A
/// key that is no `str` raises before its value is looked at.
template<typename Handle>
void for_each_item(nb::handle dict, Handle&& handle)
{
    // The cursor of `PyDict_Next`, which has to start at 0 and is not an index to compute with.
    Py_ssize_t position = 0;
    PyObject* key = nullptr;
    PyObject* item = nullptr;
    while (PyDict_Next(dict.ptr(), &position, &key, &item))
    {
        // `PyDict_Next` lends its references, and handling an item can run Python code that makes
        // the dict drop them.
        const nb::object held_key = nb::borrow(key);
        const nb::object held_item = nb::borrow(item);
        if (!PyUnicode_Check(key))
            throw_mapping_key_not_string();
        handle(held_key, held_item);
    }
}

// A dict becomes an object, any other iterable an array: {"a": (1, 2)} gives {"a": [1, 2]}. The
// guard lives until the return, so each nested container adds one level. An iterator or generator
// is used up by this.
boost::json::value container_to_json(Dictionaries& dictionaries, nb::handle value, std::vector<nb::object>& keep_alive)
{
    const RecursionGuard guard;
    if (PyDict_Check(value.ptr()))
    {
        boost::json::object members;
        // The right side of the assignment is evaluated first, so an item that fails to convert
        // adds no member, and its error comes before one from the key.
        for_each_item(value, [&](nb::handle key, nb::handle item) { members[utf8_of(key)] = to_json(dictionaries, item, keep_alive); });
        return members;
    }
    const nb::object iterator = nb::steal(PyObject_GetIter(value.ptr()));
    if (!iterator.is_valid())
        throw nb::python_error();
    boost::json::array items;
    while (const nb::object item = nb::steal(PyIter_Next(iterator.ptr())))
        items.push_back(to_json(dictionaries, item, keep_alive));
    // `PyIter_Next` gives null both at the end and on an exception; without this test a failing
    // iterator would pass for a shorter array.
    if (PyErr_Occurred())
        throw nb::python_error();
    return items;
}

// Frees the heap-allocated handle, not the owner itself, which lives on while other shared
// pointers refer to it.
void release_owner(void* owner) noexcept { delete static_cast<std::shared_ptr<void const>*>(owner); }
}

// Neither the registry nor the type is owned: both are kept as plain pointers and must outlive the
// closure's use.
ProjectClosure::ProjectClosure(nb::object project, Dictionaries* dictionaries, NativeType const& type) :
    m_project(std::move(project)),
    m_dictionaries(dictionaries),
    m_type(&type)
{
}

ProjectClosure::~ProjectClosure()
{
    // Popped one by one because a vector's own destructor promises no order among its elements.
    while (!m_keep_alive.empty())
        m_keep_alive.pop_back();
}

int ProjectClosure::traverse(serialization::HeldObjectsProjection::Visit visit, void* context) const
{
    if (const int result = visit(m_project.ptr(), context); result != 0)
        return result;
    // An object met twice is in the list twice and is visited twice: the collector weighs visits
    // against reference counts, so each held reference has to be reported once.
    for (const auto& kept : m_keep_alive)
    {
        if (const int result = visit(kept.ptr(), context); result != 0)
            return result;
    }
    return 0;
}

// The copy takes its own reference to the callable and to each held object, which changes
// reference counts and so needs the interpreter lock.
std::unique_ptr<serialization::HeldObjectsProjection::Closure> ProjectClosure::clone() const { return std::make_unique<ProjectClosure>(*this); }

void ProjectClosure::operator()(Dictionaries::Archive& archive, void const* value)
{
    const nb::gil_scoped_acquire lock;
    // The cast only fits the parameter's type; under the copy policy the new object holds a value
    // of its own.
    const nb::object instance = nb::steal(erased_put(*m_type->type, const_cast<void*>(value), nb::rv_policy::copy, nullptr));
    if (!instance.is_valid())
        raise_failed_conversion();
    // The copy refers into a repository it does not own. It keeps what the
    // registry keeps that repository alive by, the owner of the serialization
    // under way; not the registry itself, which would hold the copy in turn
    // when the projection returns it.
    if (archive.owner != nullptr && *archive.owner != nullptr)
        nb::keep_alive_cb(instance, new std::shared_ptr<void const>(*archive.owner), &release_owner);

    const nb::object result = m_project(instance);
    // Accepts dict subclasses too; another result, None included, is refused before the row is
    // touched.
    if (!PyDict_Check(result.ptr()))
        throw_project_result_not_dict();
    for_each_item(result,
                  [&](nb::handle key, nb::handle item)
                  {
                      std::string_view name;
                      try
                      {
                          name = utf8_of(key);
                      }
                      catch (const UnencodableText& error)
                      {
                          error.raise_at("in the column name %R of table %R", key, table_name());
                      }
                      // Tested before the conversion, so an unselected value may be of a kind that
                      // has no JSON form: with only "a" selected, {"a": 1, "b": object()} stores
                      // "a" and raises nothing.
                      if (!archive.includes(name))
                          return;
                      try
                      {
                          archive.row[name] = to_json(*m_dictionaries, item, m_keep_alive);
                      }
                      catch (const UnencodableText& error)
                      {
                          error.raise_at("in the value of column %R of table %R", key, table_name());
                      }
                  });
}

std::string_view ProjectClosure::table_name() const
{
    // Looked up by type because the closure does not store its table's position; the entry's
    // second member is the index into `tables`.
    const auto* entry = m_dictionaries->find_table(m_type->type->name());
    return entry == nullptr ? std::string_view() : std::string_view(m_dictionaries->tables[entry->second].name);
}

boost::json::value to_json(Dictionaries& dictionaries, nb::handle value, std::vector<nb::object>& keep_alive)
{
    if (value.is_none())
        return nullptr;
    // Has to precede the integer test: bool is a subclass of int, and True would come out as 1.
    // The exact type is enough, since bool cannot be subclassed.
    if (Py_IS_TYPE(value.ptr(), &PyBool_Type))
        return value.ptr() == Py_True;
    if (PyLong_Check(value.ptr()))
        return integer_to_json(value);
    if (PyFloat_Check(value.ptr()))
    {
        const double number = PyFloat_AsDouble(value.ptr());
        if (number == -1.0 && PyErr_Occurred())
            throw nb::python_error();
        return number;
    }
    // Has to precede the container fallback: a str is iterable and a one-character str yields
    // itself, so iterating would nest without end.
    if (PyUnicode_Check(value.ptr()))
        return boost::json::string(utf8_of(value));
    // Tried before the fallback so that a native object that is also iterable is written as a
    // native value, not as an array.
    if (auto native = serialize_native(dictionaries, value, keep_alive))
        return std::move(*native);
    return container_to_json(dictionaries, value, keep_alive);
}

std::optional<boost::json::value> serialize_native(Dictionaries& dictionaries, nb::handle value, std::vector<nb::object>& keep_alive)
{
    for (const NativeType* type : serialization::native_types())
    {
        if (!is_instance(value, *type))
            continue;
        // The callable may have made this object just for its result, in which case nothing else
        // holds it once the dict is released. The entry stays even if serializing throws.
        keep_alive.push_back(nb::borrow(value));
        // Storage that `native` may point into, so it has to live until `serialize` returns.
        std::uint8_t byte = 0;
        void const* native = native_value(value, *type, byte);
        // Entering through `serialize` marks the registry failed when anything below throws, and
        // gives nested rows this value's owner instead of the enclosing row's.
        return dictionaries.serialize(*type, native, owner_of(value));
    }
    return std::nullopt;
}

nb::object to_python(boost::json::value const& value)
{
    switch (value.kind())
    {
        case boost::json::kind::null:
            return nb::none();
        case boost::json::kind::bool_:
            return nb::bool_(value.get_bool());
        case boost::json::kind::int64:
        {
            nb::object number = nb::steal(PyLong_FromLongLong(value.get_int64()));
            if (!number.is_valid())
                throw nb::python_error();
            return number;
        }
        case boost::json::kind::uint64:
        {
            nb::object number = nb::steal(PyLong_FromUnsignedLongLong(value.get_uint64()));
            if (!number.is_valid())
                throw nb::python_error();
            return number;
        }
        case boost::json::kind::double_:
        {
            nb::object number = nb::steal(PyFloat_FromDouble(value.get_double()));
            if (!number.is_valid())
                throw nb::python_error();
            return number;
        }
        case boost::json::kind::string:
            return nb::str(value.get_string().data(), value.get_string().size());
        case boost::json::kind::array:
        {
            // Checked only for arrays and objects, as the other kinds do not recurse.
            zub::require_stack_room();
            nb::list items;
            for (const auto& item : value.get_array())
                items.append(to_python(item));
            return items;
        }
        // The one kind that leaves the switch, so `get_object` below meets its precondition.
        case boost::json::kind::object:
            break;
    }
    zub::require_stack_room();
    nb::dict members;
    for (const auto& member : value.get_object())
    {
        // The value before the key: when both fail, the value's error stands.
        const nb::object item = to_python(member.value());
        const nb::str key(member.key().data(), member.key().size());
        if (PyDict_SetItem(members.ptr(), key.ptr(), item.ptr()) != 0)
            throw nb::python_error();
    }
    return members;
}

}
