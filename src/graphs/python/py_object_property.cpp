#include "graphs/python/py_object_property.hpp"

namespace nb = nanobind;

namespace talvo::graphs
{

PyObjectProperty::PyObjectProperty(nb::object object) : m_object(std::move(object))
{
    const Py_hash_t hash = PyObject_Hash(m_object.ptr());
    if (hash == -1 && PyErr_Occurred())
    {
        throw nb::python_error();
    }
    m_hash = static_cast<std::uint64_t>(hash);
}

// The comparison and the repr hold their own references: the code they run
// may clear the graph whose store holds the only other ones.
bool PyObjectProperty::operator==(const PyObjectProperty& other) const
{
    const nb::object stored = m_object;
    const nb::object given = other.m_object;
    const int equal = PyObject_RichCompareBool(stored.ptr(), given.ptr(), Py_EQ);
    if (equal == -1)
    {
        throw nb::python_error();
    }
    return equal == 1;
}

std::string PyObjectProperty::repr() const
{
    const nb::object object = m_object;
    const nb::str text = nb::repr(object);
    Py_ssize_t size = 0;
    const char* data = PyUnicode_AsUTF8AndSize(text.ptr(), &size);
    if (data == nullptr)
    {
        throw nb::python_error();
    }
    return std::string(data, static_cast<std::size_t>(size));
}

}
