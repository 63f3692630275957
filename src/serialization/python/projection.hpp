#pragma once

// Python projections of tables and the conversion of what they return.

#include "serialization/dictionaries.hpp"
#include "serialization/native_type.hpp"

#include <nanobind/nanobind.h>

#include <boost/json/value.hpp>

#include <memory>
#include <optional>
#include <string_view>
#include <vector>

namespace zub::python
{
namespace nb = nanobind;
using serialization::Dictionaries;
using serialization::NativeType;

namespace detail
{
/// The projection of one table: the Python callable, the registry that owns
/// the table, the native objects met in the callable's results (held as long
/// as the table, once per meeting) and the table's type. The table's
/// `project` holds it as a `HeldObjectsProjection`, through which the
/// registry's Python object shows the held objects to the cycle collector;
/// the registry must be destroyed with the interpreter lock held.
class ProjectClosure final : public serialization::HeldObjectsProjection::Closure
{
public:
    ProjectClosure(nb::object project, Dictionaries* dictionaries, NativeType const& type);
    ProjectClosure(const ProjectClosure&) = default;
    ProjectClosure& operator=(const ProjectClosure&) = delete;
    /// Releases the held objects from the last to the first, then the callable.
    ~ProjectClosure() override;

    /// Fills the row of the value at `value`: calls the callable, under the
    /// interpreter lock, with a new object of the type's class holding a copy
    /// of the value, and sets the selected keys of the dict it returns, in the
    /// dict's order, to their values converted by `to_json`. A key, or a str
    /// in a selected key's value, without a UTF-8 form raises the
    /// interpreter's UnicodeEncodeError with the column and the table named;
    /// the entries stored before stay in the row.
    void operator()(Dictionaries::Archive& archive, void const* value) override;

    /// Visits the callable, then the held objects.
    int traverse(serialization::HeldObjectsProjection::Visit visit, void* context) const override;

    std::unique_ptr<serialization::HeldObjectsProjection::Closure> clone() const override;

private:
    /// The name of the table whose projection this is.
    std::string_view table_name() const;

    nb::object m_project;
    Dictionaries* m_dictionaries;
    std::vector<nb::object> m_keep_alive;
    NativeType const* m_type;
};

/// One Python value of a projection's result as JSON: None, bool, int, float,
/// str, a native value (its reference text, or an enumerator's name), then a
/// dict or any other iterable, one level of the interpreter's recursion guard
/// per container. A str (value or key) without a UTF-8 form throws
/// `UnencodableText`, for the caller to name the column.
boost::json::value to_json(Dictionaries& dictionaries, nb::handle value, std::vector<nb::object>& keep_alive);

/// The JSON string of `value` when it is an instance of a native type (tried
/// in list order, enumerations included): the value is held in `keep_alive`
/// first, then serialized into the registry through its type's entry. Empty
/// for a value of no native type.
std::optional<boost::json::value> serialize_native(Dictionaries& dictionaries, nb::handle value, std::vector<nb::object>& keep_alive);

/// A new Python object for a JSON value: None, bool, int, float, str (strict
/// UTF-8), list and dict in the value's own orders; `zub::StackExhausted`
/// where the value nests deeper than the room left on the thread's stack.
nb::object to_python(boost::json::value const& value);
}

}
