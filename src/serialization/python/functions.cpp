/*
 * Puts register_table, serialize and table on the Python module. Each finds its native type by
 * walking the native type list, by class identity where a class is passed and by an instance test
 * where a value is passed, then hands the work to Dictionaries. Argument errors are raised before
 * the registry is called, so a rejected call leaves it unchanged. define_functions needs the
 * classes of the table types registered beforehand, because it reads their names for the
 * signatures.
 */
#include "foundation/python/text_argument.hpp"
#include "foundation/thread_exception_state.hpp"
#include "serialization/native_types.hpp"
#include "serialization/python/bindings.hpp"
#include "serialization/python/errors.hpp"
#include "serialization/python/native_values.hpp"
#include "serialization/python/projection.hpp"

#include <fmt/format.h>

#include <nanobind/stl/string.h>

#include <memory>
#include <string>
#include <vector>

namespace zub::python
{

namespace
{
using serialization::NativeKind;
using FieldList = Dictionaries::FieldList;

// A fmt format string: the class name goes in at three places, and any other brace added here
// would be parsed as a replacement field.
constexpr const char* typed_register_table_text =
    "def register_table(dictionaries: redozurarov.serialization.Dictionaries, native_type: type[{0}], name: str, prefix: str, "
    "fields: collections.abc.Sequence[{0}.Fields | str] | None = None, project: collections.abc.Callable[[{0}], dict[str, object]] | None = None) "
    "-> None";

// Used as it stands, without formatting. Its fields parameter names only str, since no particular
// Fields enum is known here.
constexpr const char* generic_register_table_text =
    "def register_table(dictionaries: redozurarov.serialization.Dictionaries, native_type: type[NativeT], name: str, prefix: str, "
    "fields: collections.abc.Sequence[str] | None = None, project: collections.abc.Callable[[NativeT], dict[str, object]] | None = None) -> None";

/// The table type whose class is `native_type` itself (no subclass), or null.
NativeType const* table_type_of(nb::handle native_type)
{
    for (const NativeType* type : serialization::native_types())
    {
        // Compares identity, so a subclass defined in Python is not taken for its native base. A
        // type without a bound class gives an invalid handle, which matches no real class and is
        // passed over.
        if (type->kind == NativeKind::table && bound_class(*type).is(native_type))
            return type;
    }
    return nullptr;
}

/// The column selection of `fields` for the table `name`: none for None;
/// else every item of one iteration, a `str` as its text, a member of
/// `native_type.Fields` as its value's text, in order with repeats.
FieldList parse_fields(nb::handle native_type, nb::handle fields, const std::string& name)
{
    // None yields no selection at all, which differs from an empty sequence: that one yields an
    // engaged, empty list.
    if (fields.is_none())
        return std::nullopt;
    // A str is itself iterable, so without this check "ab" would be read as the two columns "a"
    // and "b".
    if (PyUnicode_Check(fields.ptr()))
        throw_fields_is_a_string();
    const nb::object iterator = nb::steal(PyObject_GetIter(fields.ptr()));
    if (!iterator.is_valid())
        throw nb::python_error();
    std::vector<std::string> names;
    // PyIter_Next returns null both at the end and on an error, so the loop stops the same way for
    // both; the check after it tells them apart.
    while (const nb::object item = nb::steal(PyIter_Next(iterator.ptr())))
    {
        if (PyUnicode_Check(item.ptr()))
        {
            try
            {
                // The view is valid only while the item lives, and the item is released at the end
                // of this round, so its text is copied into the list.
                names.emplace_back(utf8_of(item));
            }
            catch (const UnencodableText& error)
            {
                error.raise_at("in the fields entry %R of table %R", item, name);
            }
            continue;
        }
        // Looked up only for an item that is not a str, so a selection made of strings alone never
        // touches the class's Fields.
        const nb::object enumeration = native_type.attr("Fields");
        // The result is 1 for a member, 0 for a foreign object and -1 when the test itself raised,
        // in which case the Python error is already set and must be passed on.
        const int member = PyObject_IsInstance(item.ptr(), enumeration.ptr());
        if (member < 0)
            throw nb::python_error();
        if (member == 0)
            throw_invalid_field();
        names.push_back(nb::cast<std::string>(item.attr("value")));
    }
    // Without this, an iterator that raises halfway would pass for a shorter selection, and the
    // pending error would surface at some unrelated later call.
    if (PyErr_Occurred())
        throw nb::python_error();
    return names;
}

// Checks and converts the arguments first and calls the registry last. For a class C, fields of
// ["a", C.Fields.b] arrive there as the names "a" and "b", in that order.
void register_table(Dictionaries& dictionaries, nb::type_object native_type, const TextArgument& name_text, const TextArgument& prefix_text, nb::object fields, nb::object project)
{
    if (!project.is_none() && !PyCallable_Check(project.ptr()))
        throw_project_not_callable();
    const NativeType* type = table_type_of(native_type);
    if (type == nullptr)
        throw_not_a_table_type();
    const std::string name = name_text.utf8();
    const std::string prefix = prefix_text.utf8();
    FieldList selection = parse_fields(native_type, fields, name);
    // Stays empty when project is None; the class's own columns are then written.
    std::function<void(Dictionaries::Archive&, void const*)> projection;
    if (!project.is_none())
        projection = serialization::HeldObjectsProjection(std::make_unique<detail::ProjectClosure>(std::move(project), &dictionaries, *type));
    dictionaries.register_table(*type, name, prefix, std::move(selection), std::move(projection));
}

// The first matching type in list order wins. The test accepts subclasses, so where two listed
// types are related, their order in the list decides which table a value goes to.
nb::object serialize(Dictionaries& dictionaries, nb::handle value)
{
    for (const NativeType* type : serialization::native_types())
    {
        // Enumerations are skipped, so a bare enumerator matches nothing here and ends in the
        // TypeError below.
        if (type->kind == NativeKind::enumeration || !is_instance(value, *type))
            continue;
        // Only there to satisfy native_value, which fills it for enumerations alone.
        std::uint8_t byte = 0;
        void const* native = native_value(value, *type, byte);
        // The native pointer refers into the Python object, so the registry also receives an owner
        // that holds a reference to that object.
        return detail::to_python(dictionaries.serialize(*type, native, owner_of(value)));
    }
    throw_not_serializable();
}

nb::object table(Dictionaries& dictionaries, nb::type_object native_type)
{
    const NativeType* type = table_type_of(native_type);
    if (type == nullptr)
        throw_not_a_table_type();
    return detail::to_python(dictionaries.get_rows(*type));
}

constexpr const char* serialize_doc =
    "Writes the row of `value` into the table registered for its class, first the rows of what it\n"
    "refers to that are new, and returns the reference text of its row (the table's prefix and the\n"
    "row number); a value met before keeps its row. A call rule's \"arguments\" column holds, per\n"
    "argument in stored order, the reference text of the argument's feature row in the Ext\n"
    "ConceptFeature, RoleFeature, BooleanFeature or NumericalFeature table: the table prefixes tell\n"
    "the kinds apart.\n\n"
    "Any exception while rows are written (a class without a table, a view of a cleared repository,\n"
    "an exception of a `project` callable or a result of it that is no row) fails the registry for\n"
    "good: every later serialize(), table() and register_table() raises RuntimeError\n"
    "\"Serialization failed; create a new dictionary registry\", so the rows written before are out\n"
    "of reach too. Read the tables that matter before a call that may fail, or serialize again into\n"
    "a new registry. A value of no native type raises TypeError before any row is written and leaves\n"
    "the registry as it was.";

// Every overload carries the same text, so that help() shows it once.
constexpr const char* register_table_doc =
    "Registers in `dictionaries` the table `name` of the native class `native_type`; the reference text of a row is `prefix` and\n"
    "the row number. `fields` picks the columns (names or members of native_type.Fields; all when None); `project`, a callable\n"
    "from a value to a dict, writes a row in place of the class's own columns. Returns None; tables are registered before the\n"
    "first serialize().";

constexpr const char* table_doc =
    "The rows of the table registered for the native class `native_type` in `dictionaries`, as a list of dicts in the order of\n"
    "their row numbers; a nested value is the reference text of its own row. Once a serialize() into `dictionaries` has\n"
    "failed, it raises RuntimeError \"Serialization failed; create a new dictionary registry\": the rows written before are\n"
    "out of reach.";

// The overloads bind one function and differ only in signature text. They accept the same
// arguments at run time, so the typed ones serve readers and type checkers rather than dispatch.
void define_register_table(nb::module_& m, const char* text)
{
    m.def("register_table", &register_table, nb::sig(text), nb::arg("dictionaries"), nb::arg("native_type"), nb::arg("name"), nb::arg("prefix"),
          nb::arg("fields") = nb::none(), nb::arg("project") = nb::none(), register_table_doc);
}
}

void define_functions(nb::module_& m)
{
    for (const NativeType* type : serialization::native_types())
    {
        if (type->kind != NativeKind::table)
            continue;
        const nb::handle cls = required_class(*type);
        // A class Foo in module m gives "m.Foo", so the fields parameter in its signature reads
        // "m.Foo.Fields | str".
        const auto class_name = nb::cast<std::string>(cls.attr("__module__")) + "." + nb::cast<std::string>(cls.attr("__qualname__"));
        define_register_table(m, fmt::format(fmt::runtime(typed_register_table_text), class_name).c_str());
    }
    // Defined last because type checkers take the first overload that fits; placed earlier, this
    // one would hide the typed ones behind it.
    define_register_table(m, generic_register_table_text);
    // Accepting None lets it reach the function and be judged there like other values. keep_alive
    // ties the second argument to the first, so the value lives at least as long as the registry
    // object.
    m.def("serialize", &serialize, nb::sig("def serialize(dictionaries: redozurarov.serialization.Dictionaries, value: object) -> str"),
          nb::arg("dictionaries"), nb::arg("value").none(), nb::keep_alive<1, 2>(), nb::call_guard<zub::ThreadExceptionState>(), serialize_doc);
    m.def("table", &table, nb::sig("def table(dictionaries: redozurarov.serialization.Dictionaries, native_type: type) -> list[redozurarov.serialization.table.Row]"),
          nb::arg("dictionaries"), nb::arg("native_type"), nb::call_guard<zub::ThreadExceptionState>(), table_doc);
}

}
