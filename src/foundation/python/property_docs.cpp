/*
 * Walks the namespaces of a module, its submodules and their classes depth first, and resets the
 * docstring of each property that passes the checks on its getter. A name test against the
 * starting module's name keeps the walk from entering imported modules and classes, and a set of
 * visited objects, shared by the whole walk, ends cycles.
 */
#include "foundation/python/property_docs.hpp"

#include <cstddef>
#include <string>
#include <string_view>
#include <unordered_set>
#include <utility>

namespace zub::python
{

namespace
{
bool named_under(nb::handle object, const char* attribute, std::string_view root)
{
    const nb::object name = nb::getattr(object, attribute, nb::none());
    if (!PyUnicode_Check(name.ptr()))
        return false;
    Py_ssize_t size = 0;
    const char* text = PyUnicode_AsUTF8AndSize(name.ptr(), &size);
    if (text == nullptr)
    {
        PyErr_Clear();
        return false;
    }
    const std::string_view value(text, static_cast<std::size_t>(size));
    // The dot keeps out siblings that merely share a prefix: for root `a.b`, `a.b` and `a.b.c`
    // match but `a.bc` does not.
    return value == root || (value.size() > root.size() && value.substr(0, root.size()) == root && value[root.size()] == '.');
}

/// A property whose getter is one function without a docstring took its
/// text from the getter's rendering; it is rendered again.
void render_property_doc(nb::handle property)
{
    const nb::object getter = property.attr("fget");
    const nb::object signatures = nb::getattr(getter, "__nb_signature__", nb::none());
    // A property without a getter ends here too: `fget` is then None, which has no signatures.
    if (!PyTuple_Check(signatures.ptr()) || PyTuple_Size(signatures.ptr()) != 1)
        return;
    PyObject* signature = PyTuple_GetItem(signatures.ptr(), 0);
    if (signature == nullptr || !PyTuple_Check(signature) || PyTuple_Size(signature) < 2 || PyTuple_GetItem(signature, 1) != Py_None)
    {
        PyErr_Clear();
        return;
    }
    // The binding runtime renders a function's `__doc__` on each read, so this text uses the class
    // names bound by now.
    nb::setattr(property, "__doc__", getter.attr("__doc__"));
}

/// The values of a module's or a class's namespace, as a new list (a
/// class's namespace is a read-only mapping, not a dict).
nb::list namespace_values(nb::handle scope)
{
    const nb::object values = scope.attr("__dict__").attr("values")();
    nb::object list = nb::steal(PySequence_List(values.ptr()));
    if (!list.is_valid())
        throw nb::python_error();
    return nb::borrow<nb::list>(list);
}

class Walk
{
public:
    explicit Walk(std::string root) : m_root(std::move(root)) {}

    void module(nb::handle module)
    {
        // Marked before its values are visited, so a submodule that refers back to its parent does
        // not recurse forever.
        if (!m_seen.insert(module.ptr()).second)
            return;
        for (nb::handle value : namespace_values(module))
        {
            if (PyModule_Check(value.ptr()) && named_under(value, "__name__", m_root))
                this->module(value);
            else if (PyType_Check(value.ptr()) && named_under(value, "__module__", m_root))
                type(value);
        }
    }

private:
    void type(nb::handle cls)
    {
        if (!m_seen.insert(cls.ptr()).second)
            return;
        for (nb::handle value : namespace_values(cls))
        {
            // The values come straight from the class's `__dict__`, so a property shows up as
            // itself, its getter not called.
            if (PyObject_TypeCheck(value.ptr(), &PyProperty_Type))
                render_property_doc(value);
            else if (PyType_Check(value.ptr()) && named_under(value, "__module__", m_root))
                type(value);
        }
    }

    std::string m_root;
    std::unordered_set<PyObject*> m_seen;
};
}

void render_property_docs(nb::handle module) { Walk(nb::cast<std::string>(module.attr("__name__"))).module(module); }

}
